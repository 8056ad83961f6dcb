/*
 * Writes the text of a BASIC program, taking one fuzz byte for each choice and reducing it to an
 * index into a word table or a list of statement forms. Fixed lines come first and last: they set
 * up the variables, arrays, file, procedure and functions that the tables name, so the generated
 * lines between them have something to work on. When the bytes run out each choice falls to its
 * first option, which ends nested statements, and the listing is then closed.
 */
#include "fuzz/program_grammar.h"

#include <cstdio>
#include <string>
#include <vector>

namespace zrk::fuzz {

namespace {

// The three opening lines count as well, so at most 37 lines are generated; with the five closing
// ones the last number is at most 450.
constexpr int kMaxLines = 40;

// Fuzz bytes read as choices; all zeros once they are used up.
class Choices {
 public:
  // Keeps the caller's pointer, so the bytes must outlive the object.
  Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // For n = 0 no byte is used. Low indices come up slightly more often when n does not divide 256:
  // with n = 30, each of 0 to 15 has nine byte values and the others have eight. An index above
  // 255 cannot be reached.
  size_t below(size_t n) { return n ? byte() % n : 0; }
  // The table size is deduced, so a word can be added without changing a count, but that shifts
  // what existing inputs pick.
  template <size_t N>
  const char* pick(const char* const (&words)[N]) { return words[below(N)]; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The variable and function names must match those that the fixed lines of listing() set up.
const char* const kNumbers[] = {
    "0", "1", "-1", "2", "7", "255", "256", "-256", "32767", "-32768", "65535", "65536",
    "&7FFFFFFF", "&80000000", "&FFFFFFFF", "1E38", "-1E38", "1.7E38", "1E-38", "0.5",
    "-0.0001", "3.14159", "1E10", "PI", "TRUE", "RND", "RND(-1)", "TIME", "TOP", "PAGE",
    "HIMEM", "LOMEM", "ERR", "ERL", "COUNT", "POS", "VPOS", "A%", "B%", "X", "Y", "A%(I%)",
    "LEN S$", "ASC T$", "VAL S$", "INSTR(S$,T$)", "FNf(A%)", "USR(C%)", "EXT#F%", "PTR#F%",
    "BGET#F%", "EOF#F%", "?A%", "!B%", "C%?I%", "C%!I%", "INKEY(0)", "ADVAL(1)",
    "POINT(X,Y)", "SQR X", "LN Y", "EXP A%", "SIN X", "ATN Y", "ABS B%", "SGN X", "INT Y",
    "EVAL(S$)", "EVAL(\"1+\"+S$)", "DEG X", "RAD Y", "LOG X", "NOT A%",
};
// C% is a block of 300 bytes, so C%+250 still lies inside it.
const char* const kAddresses[] = {
    "0", "&FF", "&100", "&1FF", "&200", "&300", "&30C", "&400", "&8FF", "&900", "&FFFE",
    "&FFFF", "&10000", "-1", "TOP", "PAGE", "HIMEM", "LOMEM", "HIMEM-1", "C%", "C%+250", "A%",
};
// The last three are texts for EVAL: one whole expression and two that break off. STRING$(200,S$)
// with S$ still "AB" asks for 400 characters, more than a BASIC string holds.
const char* const kStrings[] = {
    "\"\"", "\"A\"", "\"HELLO\"", "S$", "T$", "S$+T$", "LEFT$(S$,A%)", "RIGHT$(T$,B%)",
    "MID$(S$,A%,B%)", "STRING$(A%,T$)", "STRING$(255,\"x\")", "CHR$(A%)", "STR$(X)",
    "STR$~B%", "$C%", "$A%", "INKEY$(0)", "TIME$", "S$(I%)", "FNs(S$)",
    "STRING$(200,S$)+T$", "\"1+2*3\"", "\"A%=\"", "\"FNf(\"",
};
// The word operators carry spaces because X followed directly by DIV would read as one name.
const char* const kOperators[] = {"+", "-", "*", "/", " DIV ", " MOD ", "^", " AND ", " OR ",
                                  " EOR ", "=", "<>", "<", ">=", "<<", ">>"};
const char* const kVariables[] = {"A%", "B%", "I%", "X", "Y", "A%(I%)", "X(B%)", "P%", "@%"};
const char* const kStringVariables[] = {"S$", "T$", "S$(I%)"};
// Array entries end in an open bracket and byte blocks in a space; statement() chooses the closing
// bracket separately, so broken forms occur too.
const char* const kDims[] = {"A%(", "X(", "S$(", "C% ", "D% "};
// OUT and LEAK are the scratch drive's links to the folder outside it.
const char* const kStarCommands[] = {
    "*DIR", "*.", "*CD SUB", "*CD \\", "*MD SUB", "*RD SUB", "*DEL F", "*REN F G",
    "*REN NUL F", "*TYPE F", "*SAVE F 900 +40", "*LOAD F 5000", "*LOAD F", "*SPOOL L",
    "*SPOOL", "*SPOOLON L", "*EXEC F", "*KEY 1 |M", "*FX 15", "*OPT 1", "*OPT 0", "*LOCK F",
    "*UNLOCK F", "*ESC OFF", "*ESC ON", "*EGA ON", "*HELP", "*TV", "*DRIVE C:", "*MD CON",
    "*CD OUT", "*TYPE LEAK", "*DEL LEAK",
};

class Generator {
 public:
  Generator(const uint8_t* data, size_t size) : c_(data, size) {}

  std::string listing() {
    line("S$=\"AB\":T$=\"CD\":A%=2:B%=3:X=1.5:Y=-2:I%=1");
    line("DIM A%(20),X(10),S$(5),C% 300,D% 40");
    // The file is left closed with a record in it, and F% is 0 until a generated line opens a
    // channel.
    line("F%=OPENOUT\"F\":PRINT#F%,\"rec\",A%:CLOSE#F%:F%=0");
    while (c_.more() && lines_.size() < kMaxLines) statement_line();
    // Stops a program that runs through the generated lines before it falls into the definitions.
    line("END");
    // Calls itself only for arguments from 1 to 39, so a random argument cannot nest deeply:
    // PROCp(39) makes 40 calls in all.
    line("DEF PROCp(A%):LOCAL X:X=A%:IF A%>0 AND A%<40 PROCp(A%-1)");
    line("ENDPROC");
    // Bounded in the same way: FNf(3) is 3*2*1*1 = 6, and an argument above 30 returns 1 at once.
    line("DEF FNf(A%):IF A%<=0 OR A%>30 THEN =1 ELSE =A%*FNf(A%-1)");
    line("DEF FNs(S$)=LEFT$(S$+S$,200)");
    std::string text;
    char number[16];
    for (size_t i = 0; i < lines_.size(); ++i) {
      std::snprintf(number, sizeof number, "%zu ", (i + 1) * 10);
      text += number + lines_[i] + "\n";
    }
    return text;
  }

 private:
  void line(const std::string& s) { lines_.push_back(s); }

  std::string number() { return c_.pick(kNumbers); }
  std::string expression() {
    std::string e = number();
    for (size_t n = c_.below(3); n > 0; --n) e += std::string(c_.pick(kOperators)) + number();
    return c_.below(4) == 0 ? "(" + e + ")" : e;
  }
  std::string string_expression() {
    std::string s = c_.pick(kStrings);
    if (c_.below(3) == 0) s += std::string("+") + c_.pick(kStrings);
    return s;
  }
  // Relies on listing() numbering lines by tens. The line being built is not yet in lines_: with
  // three lines stored it will be 40, and targets run from 10 to 70, so a jump goes back, to
  // itself or up to three lines ahead.
  std::string target_line() { return std::to_string(10 * (1 + c_.below(lines_.size() + 4))); }

  // CALL or USR of code whose bytes come from the input.
  std::string machine_code() {
    std::string s;
    size_t n = 1 + c_.below(12);
    for (size_t i = 0; i < n; ++i) {
      if (!s.empty()) s += ':';
      s += "C%?" + std::to_string(i) + "=" + std::to_string(c_.byte());
    }
    s += ":C%?" + std::to_string(n) + "=&CB";  // RETF, when the bytes fall through
    switch (c_.below(3)) {
      case 0: return s + ":CALL C%,A%,X,S$";
      case 1: return s + ":B%=USR(C%)";
      // Calls an address from the table, where the bytes just stored run only if it leads to C%.
      default: return s + ":CALL " + std::string(c_.pick(kAddresses));
    }
  }

  void statement_line() {
    std::string s;
    for (size_t n = 1 + c_.below(3); n > 0; --n) {
      if (!s.empty()) s += ':';
      s += statement();
    }
    line(s);
  }

  // The FOR, REPEAT and IF forms nest. Each level uses a byte, and with none left the choice is 0,
  // a plain assignment, so the recursion ends.
  std::string statement() {
    switch (c_.below(30)) {
      case 0: case 1: return std::string(c_.pick(kVariables)) + "=" + expression();
      case 2: case 3: return std::string(c_.pick(kStringVariables)) + "=" + string_expression();
      case 4: return "?" + std::string(c_.pick(kAddresses)) + "=" + expression();
      case 5: return "!" + std::string(c_.pick(kAddresses)) + "=" + expression();
      case 6: return "$" + std::string(c_.pick(kAddresses)) + "=" + string_expression();
      case 7: return std::string(c_.pick(kAddresses)) + "?" + number() + "=" + number();
      case 8: return std::string("DIM ") + c_.pick(kDims) + expression() + (c_.below(2) ? ")" : "");
      case 9: return "PROCp(" + expression() + ")";
      case 10: return "X=FNf(" + expression() + ")";
      case 11: return "ON ERROR GOTO " + target_line();
      case 12: return c_.below(2) ? "ON ERROR LOCAL PRINT ERR" : "ON ERROR OFF";
      case 13: {
        // One to nine numbers. In VDU a semicolon sends the number before it as two bytes and a
        // comma as one.
        std::string v = "VDU " + number();
        for (size_t n = c_.below(9); n > 0; --n) v += (c_.below(4) ? "," : ";") + number();
        return v;
      }
      case 14: return "PLOT " + number() + "," + expression() + "," + expression();
      case 15: return std::string(c_.pick({"MOVE ", "DRAW "})) + expression() + "," + expression();
      // The number follows whichever word is picked; after CLG and CLS the REM makes it a comment.
      case 16: return std::string(c_.pick({"MODE ", "GCOL 0,", "COLOUR ", "CLG:REM ", "CLS:REM "})) + number();
      case 17: return "F%=OPEN" + std::string(c_.pick({"IN", "OUT", "UP"})) + "\"F\"";
      case 18: return std::string(c_.pick({"BPUT#F%,", "PTR#F%=", "CLOSE#"})) + number();
      case 19: return std::string(c_.pick({"PRINT#F%,", "INPUT#F%,"})) + c_.pick(kVariables) + "," + c_.pick(kStringVariables);
      case 20: return c_.pick(kStarCommands);
      case 21: return "OSCLI " + string_expression();
      case 22: return machine_code();
      case 23: return "PRINT " + expression() + ";" + string_expression() + "," + expression();
      case 24: return "FOR I%=" + number() + " TO " + number() + ":" + statement() + ":NEXT";
      case 25: return "REPEAT:" + statement() + ":UNTIL " + expression();
      case 26: return std::string(c_.pick({"GOTO ", "GOSUB ", "RESTORE ", "TRACE "})) + target_line();
      case 27: return "IF " + expression() + " THEN " + statement() + " ELSE " + statement();
      // The number is chosen apart from the word, so forms such as RETURN 5 or a bare WIDTH come
      // out too.
      case 28: return std::string(c_.pick({"RETURN", "CLEAR", "TRACE OFF", "WIDTH ", "@%="})) +
                      (c_.below(2) ? number() : "");
      default: return "X=EVAL(" + string_expression() + ")";
    }
  }

  Choices c_;
  std::vector<std::string> lines_;
};

}  // namespace

std::string program_from_bytes(const uint8_t* data, size_t size) {
  return Generator(data, size).listing();
}

}  // namespace zrk::fuzz
