// Raising run-time errors. A raise never returns: it throws BasicError, which
// the outermost statement loop catches (trap or untrapped path).
#pragma once
#include <cstdint>

#include "platform/unwind.h"

namespace zrk {

// Longest message an error carries, without its ending &00.
constexpr int kMaxErrorMessage = 255;

// Copies a &00-ended message into to (kMaxErrorMessage + 1 bytes), cut to
// kMaxErrorMessage bytes.
void copy_message(uint8_t* to, const uint8_t* from);

struct BasicError : Unwind {
  // The message is copied (up to kMaxErrorMessage bytes), so it needs to
  // outlive only the constructor.
  BasicError(uint8_t error_number, const uint8_t* text, int32_t error_line = -1);

  uint8_t number;
  // ERL to report instead of the line of stmt_ptr (-1: none), for an error
  // raised after the statement's program was overwritten (CHAIN).
  int32_t line;
  // Message text in the stored form (&00-ended; &01-&08 fragments, &80-&FF
  // tokens).
  uint8_t message[kMaxErrorMessage + 1];
};

[[noreturn]] void raise_error(int number);
// Message text given by the raiser (DOS errors).
[[noreturn]] void raise_error_text(int number, const char* text);

// Stored message of language error 0..45 (the empty slots give "").
const uint8_t* error_message(int number);

// Error numbers used across the run-time.
enum ErrorNumber : uint8_t {
  kNoRoom = 0, kOutOfRange = 1, kSizeNeeded = 2, kMultipleLabel = 3, kMistake = 4,
  kMissingComma = 5, kTypeMismatch = 6, kNoFn = 7, kMissingQuote = 9, kBadDim = 10,
  kDimSpace = 11, kNotLocal = 12, kNoProc = 13, kArray = 14, kSubscript = 15,
  kSyntaxError = 16, kEscape = 17, kDivisionByZero = 18, kStringTooLong = 19,
  kTooBig = 20, kNegativeRoot = 21, kLogRange = 22, kAccuracyLost = 23, kExpRange = 24,
  kBadMode = 25, kNoSuchVariable = 26, kMissingBracket = 27, kBadHex = 28,
  kNoSuchFnProc = 29, kBadCall = 30, kArguments = 31, kNoFor = 32, kCantMatchFor = 33,
  kForVariable = 34, kNoTo = 36, kNoGosub = 38, kOnSyntax = 39, kOnRange = 40,
  kNoSuchLine = 41, kOutOfData = 42, kNoRepeat = 43, kMissingHash = 45,
  kLastLanguageError = kMissingHash,
};

}  // namespace zrk
