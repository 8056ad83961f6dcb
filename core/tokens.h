// Token values: the byte each keyword is stored as in program text. The
// keyword table (core/keywords.cpp) is written with these names, so each
// value is spelled here once.
#pragma once
#include <cstdint>

namespace zrk::tok {

// Several tokens to a line, in byte order.
// clang-format off
enum Token : uint8_t {
  // Operators and the words inside statements; &8D starts a stored line number.
  kAnd = 0x80, kDiv = 0x81, kEor = 0x82, kMod = 0x83, kOr = 0x84, kError = 0x85, kLine = 0x86,
  kOff = 0x87, kStep = 0x88, kSpc = 0x89, kTab = 0x8A, kElse = 0x8B, kThen = 0x8C,
  kLineNumber = 0x8D,
  // Functions (&8E-&C5); &8F-&93 are the pseudo-variables in an expression.
  kOpenIn = 0x8E, kPtr = 0x8F, kPage = 0x90, kTime = 0x91, kLomem = 0x92, kHimem = 0x93,
  kAbs = 0x94, kAcs = 0x95, kAdval = 0x96, kAsc = 0x97, kAsn = 0x98, kAtn = 0x99, kBget = 0x9A,
  kCos = 0x9B, kCount = 0x9C, kDeg = 0x9D, kErl = 0x9E, kErr = 0x9F, kEval = 0xA0, kExp = 0xA1,
  kExt = 0xA2, kFalse = 0xA3, kFn = 0xA4, kGet = 0xA5, kInkey = 0xA6, kInstr = 0xA7,
  kInt = 0xA8, kLen = 0xA9, kLn = 0xAA, kLog = 0xAB, kNot = 0xAC, kOpenUp = 0xAD,
  kOpenOut = 0xAE, kPi = 0xAF, kPoint = 0xB0, kPos = 0xB1, kRad = 0xB2, kRnd = 0xB3,
  kSgn = 0xB4, kSin = 0xB5, kSqr = 0xB6, kTan = 0xB7, kTo = 0xB8, kTrue = 0xB9, kUsr = 0xBA,
  kVal = 0xBB, kVpos = 0xBC, kChrStr = 0xBD, kGetStr = 0xBE, kInkeyStr = 0xBF, kLeftStr = 0xC0,
  kMidStr = 0xC1, kRightStr = 0xC2, kStrStr = 0xC3, kStringStr = 0xC4, kEof = 0xC5,
  // Statements (&C6-&FF); &C6-&CD are commands, &CF-&D3 the pseudo-variables assigned.
  kAuto = 0xC6, kDelete = 0xC7, kLoad = 0xC8, kList = 0xC9, kNew = 0xCA, kOld = 0xCB,
  kRenumber = 0xCC, kSave = 0xCD, kPut = 0xCE, kPtrStatement = 0xCF, kPageStatement = 0xD0,
  kTimeStatement = 0xD1, kLomemStatement = 0xD2, kHimemStatement = 0xD3, kSound = 0xD4,
  kBput = 0xD5, kCall = 0xD6, kChain = 0xD7, kClear = 0xD8, kClose = 0xD9, kClg = 0xDA,
  kCls = 0xDB, kData = 0xDC, kDef = 0xDD, kDim = 0xDE, kDraw = 0xDF, kEnd = 0xE0,
  kEndProc = 0xE1, kEnvelope = 0xE2, kFor = 0xE3, kGosub = 0xE4, kGoto = 0xE5, kGcol = 0xE6,
  kIf = 0xE7, kInput = 0xE8, kLet = 0xE9, kLocal = 0xEA, kMode = 0xEB, kMove = 0xEC,
  kNext = 0xED, kOn = 0xEE, kVdu = 0xEF, kPlot = 0xF0, kPrint = 0xF1, kProc = 0xF2,
  kRead = 0xF3, kRem = 0xF4, kRepeat = 0xF5, kReport = 0xF6, kRestore = 0xF7, kReturn = 0xF8,
  kRun = 0xF9, kStop = 0xFA, kColour = 0xFB, kTrace = 0xFC, kUntil = 0xFD, kWidth = 0xFE,
  kOscli = 0xFF,
};
// clang-format on

constexpr uint8_t kFirstToken = kAnd;
constexpr uint8_t kFirstFunction = kOpenIn;
constexpr uint8_t kFirstStatement = kAuto;
constexpr uint8_t kFirstPseudoVariable = kPtr, kLastPseudoVariable = kHimem;
// A pseudo-variable's statement form (PTR= ...) is its token plus this.
constexpr uint8_t kStatementFormOffset = kPtrStatement - kPtr;
static_assert(kHimemStatement - kHimem == kStatementFormOffset);

// Bytes from &80 up are tokens in program text.
constexpr bool is_token(uint8_t c) { return c >= kFirstToken; }

}  // namespace zrk::tok
