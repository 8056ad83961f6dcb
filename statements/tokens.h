// Token bytes the statement handlers test for in program text.
#pragma once
#include <cstdint>

namespace zrk::tok {

constexpr uint8_t kError = 0x85;
constexpr uint8_t kLine = 0x86;
constexpr uint8_t kStep = 0x88;
constexpr uint8_t kSpc = 0x89;
constexpr uint8_t kTab = 0x8A;
constexpr uint8_t kElse = 0x8B;
constexpr uint8_t kThen = 0x8C;
constexpr uint8_t kLineNumber = 0x8D;
constexpr uint8_t kFn = 0xA4;
constexpr uint8_t kTo = 0xB8;
constexpr uint8_t kData = 0xDC;
constexpr uint8_t kDef = 0xDD;
constexpr uint8_t kGosub = 0xE4;
constexpr uint8_t kGoto = 0xE5;
constexpr uint8_t kProc = 0xF2;

}  // namespace zrk::tok
