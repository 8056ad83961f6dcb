/*
 * Holds the texts of the numbered language errors and throws them as BasicError. raise_error finds
 * its text by number through error_message, while raise_error_text takes it from the caller; both
 * end in the BasicError constructor, which copies the text into the exception. Texts are packed:
 * bytes 1 to 8 and the tokens stand for words that are expanded only when the message is shown.
 * The table has no index, so an entry's position is its error number, and unused numbers must keep
 * their lone zero byte.
 */
#include "core/errors.h"

#include "core/tokens.h"

namespace zrk {

namespace {

// Messages of errors 0..45 in the stored form: &01-&08 fragments, tokens.
// Each ends with &00.
const uint8_t kErrorTable[] = {
    7, 'r', 'o', 'o', 'm', 0,                                        // 0 No room
    6, 4, 0,                                                         // 1 Out of range
    'S', 'i', 'z', 'e', ' ', 'n', 'e', 'e', 'd', 'e', 'd', 0,        // 2
    'M', 'u', 'l', 't', 'i', 'p', 'l', 'e', ' ', 'l', 'a', 'b', 'e', 'l', 0,  // 3
    'M', 'i', 's', 't', 'a', 'k', 'e', 0,                            // 4
    1, ',', 0,                                                       // 5 Missing ,
    'T', 'y', 'p', 'e', ' ', 'm', 'i', 's', 'm', 'a', 't', 'c', 'h', 0,  // 6
    7, tok::kFn, 0,                                                  // 7 No FN
    0,                                                               // 8
    1, '"', 0,                                                       // 9 Missing "
    3, tok::kDim, 0,                                                 // 10 Bad DIM
    tok::kDim, 8, 0,                                                 // 11 DIM space
    'N', 'o', 't', ' ', tok::kLocal, 0,                              // 12 Not LOCAL
    7, tok::kProc, 0,                                                // 13 No PROC
    'A', 'r', 'r', 'a', 'y', 0,                                      // 14
    'S', 'u', 'b', 's', 'c', 'r', 'i', 'p', 't', 0,                  // 15
    'S', 'y', 'n', 't', 'a', 'x', ' ', 'e', 'r', 'r', 'o', 'r', 0,   // 16
    'E', 's', 'c', 'a', 'p', 'e', 0,                                 // 17
    'D', 'i', 'v', 'i', 's', 'i', 'o', 'n', ' ', 'b', 'y', ' ', 'z', 'e', 'r', 'o', 0,  // 18
    'S', 't', 'r', 'i', 'n', 'g', ' ', 't', 'o', 'o', ' ', 'l', 'o', 'n', 'g', 0,  // 19
    'T', 'o', 'o', ' ', 'b', 'i', 'g', 0,                            // 20
    '-', 'v', 'e', ' ', 'r', 'o', 'o', 't', 0,                       // 21
    'L', 'o', 'g', 4, 0,                                             // 22 Log range
    'A', 'c', 'c', 'u', 'r', 'a', 'c', 'y', ' ', 'l', 'o', 's', 't', 0,  // 23
    'E', 'x', 'p', 4, 0,                                             // 24 Exp range
    3, tok::kMode, 0,                                                // 25 Bad MODE
    2, 5, 0,                                                         // 26 No such variable
    1, ')', 0,                                                       // 27 Missing )
    3, 'H', 'E', 'X', 0,                                             // 28 Bad HEX
    2, tok::kFn, '/', tok::kProc, 0,                                 // 29 No such FN/PROC
    3, 'c', 'a', 'l', 'l', 0,                                        // 30 Bad call
    'A', 'r', 'g', 'u', 'm', 'e', 'n', 't', 's', 0,                  // 31
    7, tok::kFor, 0,                                                 // 32 No FOR
    'C', 'a', 'n', '\'', 't', ' ', 'm', 'a', 't', 'c', 'h', ' ', tok::kFor, 0,  // 33
    tok::kFor, ' ', 5, 0,                                            // 34 FOR variable
    0,                                                               // 35
    7, tok::kTo, 0,                                                  // 36 No TO
    0,                                                               // 37
    7, tok::kGosub, 0,                                               // 38 No GOSUB
    tok::kOn, ' ', 's', 'y', 'n', 't', 'a', 'x', 0,                  // 39 ON syntax
    tok::kOn, 4, 0,                                                  // 40 ON range
    2, 'l', 'i', 'n', 'e', 0,                                        // 41 No such line
    6, ' ', tok::kData, 0,                                           // 42 Out of DATA
    7, tok::kRepeat, 0,                                              // 43 No REPEAT
    0,                                                               // 44
    1, '#', 0,                                                       // 45 Missing #
};

}  // namespace

// The text is copied into the exception itself, so it stays readable while the stack unwinds,
// whatever happens to the caller's buffer. The line stays -1 unless the raiser gives one, and
// take_error then works it out from stmt_ptr.
BasicError::BasicError(uint8_t error_number, const uint8_t* text, int32_t error_line)
    : number(error_number), line(error_line) {
  copy_message(message, text);
}

// Stops at the zero byte or after kMaxErrorMessage bytes, whichever comes first. A cut cannot
// split a packed word, since each is a single byte.
void copy_message(uint8_t* to, const uint8_t* from) {
  int n = 0;
  while (n < kMaxErrorMessage && from[n] != 0) {
    to[n] = from[n];
    ++n;
  }
  // Written on both ways out of the loop; after a full 255 bytes this is to[255], the last byte of
  // the buffer.
  to[n] = 0;
}

// Walks the table from the start, passing one zero byte for each lower number. For 2 it passes "7
// room" and "6, 4" with their zeros and stops at the S of "Size needed". The result points into
// static storage, so callers need not free or copy it.
const uint8_t* error_message(int number) {
  static const uint8_t kEmpty[1] = {0};
  // Without this bound the walk would run off the end of the table.
  if (number < 0 || number > kLastLanguageError) return kEmpty;
  const uint8_t* p = kErrorTable;
  for (int n = 0; n < number; ++n) {
    while (*p) ++p;
    // Steps over the zero itself; for an empty slot this is the whole move.
    ++p;
  }
  return p;
}

void raise_error(int number) { throw BasicError(uint8_t(number), error_message(number)); }

// The text goes in unchanged, so it is read as stored form too: a byte from 1 to 8 or from &80 up
// would show as a word.
void raise_error_text(int number, const char* text) {
  throw BasicError(uint8_t(number), reinterpret_cast<const uint8_t*>(text));
}

}  // namespace zrk
