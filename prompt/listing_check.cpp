#include "prompt/listing_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/keywords.h"
#include "core/program.h"
#include "core/text.h"
#include "core/tokens.h"
#include "prompt/listing.h"

namespace zrk {

namespace {

struct ProgramLine {
  size_t listing_line;
  const uint8_t* bytes;  // the tokenized line, length byte first
};

// The program lines as the loader made them, each with its listing line.
std::vector<ProgramLine> program_lines(const ListingResult& r) {
  std::vector<ProgramLine> lines;
  size_t p = 0;
  for (const size_t listing_line : r.listing_lines) {
    lines.push_back({listing_line, &r.program[p]});
    p += r.program[p];
  }
  return lines;
}

// Keyword names as written, for telling a keyword typed in lower case.
const std::set<std::string>& keyword_names() {
  static const std::set<std::string> names = [] {
    std::set<std::string> all;
    const uint8_t* t = keyword_table();
    size_t i = 0;
    while (i < keyword_table_size() && tok::is_token(t[i])) {
      ++i;
      std::string name;
      while (i < keyword_table_size() && t[i] >= 0x20 && !tok::is_token(t[i])) name += char(t[i++]);
      if (i < keyword_table_size() && t[i] == 0) ++i;  // a conditional keyword's mark
      if (!name.empty()) all.insert(name);
    }
    return all;
  }();
  return names;
}

bool is_lower(uint8_t c) { return c >= 'a' && c <= 'z'; }
bool is_upper(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool starts_name(uint8_t c) { return is_lower(c) || is_upper(c) || c == '_' || c == 0x60; }
bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

// A name after PROC or FN: name characters, then "$" or "%", then "(" if
// it follows, as definitions and calls are matched.
std::string definition_name(const uint8_t* p, const uint8_t* end) {
  std::string name;
  while (p < end && is_name_char(*p)) name += char(*p++);
  if (p < end && (*p == '$' || *p == '%')) name += char(*p++);
  if (p < end && *p == '(') name += '(';
  return name;
}

std::string call_name(uint8_t kind, const std::string& name) {
  std::string shown = (kind == tok::kFn ? "FN" : "PROC") + name;
  if (!shown.empty() && shown.back() == '(') shown.pop_back();
  return shown;
}

struct Use {
  size_t listing_line;
  uint8_t kind;  // FN or PROC
  std::string name;
};

class Checker {
 public:
  explicit Checker(std::vector<ProgramLine> lines) : lines_(std::move(lines)) {
    for (const ProgramLine& l : lines_) numbers_.insert(uint16_t(l.bytes[1] | l.bytes[2] << 8));
  }

  std::vector<Finding> run() {
    for (const ProgramLine& l : lines_) check_line(l);
    for (const Use& call : calls_) {
      if (!definitions_.count({call.kind, call.name}))
        add(call.listing_line, call_name(call.kind, call.name) + " is called but never defined");
    }
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings_;
  }

 private:
  void add(size_t line, std::string message) { findings_.push_back({line, std::move(message)}); }

  // The loader drops one space after the number; a tab stays as text.
  void check_tab(const ProgramLine& l) {
    if (l.bytes[0] > 4 && l.bytes[3] == '\t')
      add(l.listing_line, "a tab after the line number (the text starts with it)");
  }

  void define(const ProgramLine& l, uint8_t kind, const std::string& name) {
    const auto [at, added] = definitions_.emplace(std::pair{kind, name}, l.listing_line);
    if (!added)
      add(l.listing_line, call_name(kind, name) + " is defined twice (first at listing line " +
                              std::to_string(at->second) + ")");
  }

  void check_word(const ProgramLine& l, const std::string& word, uint8_t next) {
    bool lower = false;
    for (const char c : word) {
      if (is_upper(uint8_t(c))) return;
      lower = lower || is_lower(uint8_t(c));
    }
    if (!lower) return;
    std::string upper;
    for (const char c : word) upper += char(is_lower(uint8_t(c)) ? c - 32 : c);
    // "len$" and "count%" are variables of their own type; "chr$" and
    // "int(" are what the keyword would be in capitals.
    const auto& names = keyword_names();
    bool keyword;
    if (next == '$') keyword = names.count(upper + "$") || names.count(upper + "$(");
    else if (next == '%') keyword = false;
    else keyword = names.count(upper) || (next == '(' && names.count(upper + "("));
    if (keyword)
      add(l.listing_line, "\"" + word + "\" is a keyword in lower case: it is read as a variable name");
  }

  void check_line(const ProgramLine& l) {
    check_tab(l);
    const uint8_t* line = l.bytes;
    const uint8_t* end = line + line[0] - 1;  // the CR
    // Which bytes are code, as the tokenizer saw them.
    TextScan scan;
    std::vector<bool> code(size_t(end - line), false);
    for (const uint8_t* p = line + 3; p < end; ++p) {
      code[size_t(p - line)] = scan.code(*p);
      if (*p == tok::kLineNumber && code[size_t(p - line)]) p += 3;
    }
    int depth = 0;
    bool depth_negative = false, statement_start = true;
    uint8_t jump = 0;  // the keyword a line-number token follows
    for (const uint8_t* p = line + 3; p < end; ++p) {
      const uint8_t c = *p;
      if (!code[size_t(p - line)] || c == ' ') continue;
      if (in_assembler_) {  // the assembler's own syntax, to its "]"
        if (c == ']') in_assembler_ = false;
        continue;
      }
      const bool at_start = statement_start;
      statement_start = c == ':' || c == tok::kThen || c == tok::kElse || c == tok::kRepeat;
      if (c == tok::kLineNumber && p + 3 < end) {
        const uint16_t target = decode_line_number(p + 1);
        if (jump != tok::kTrace && !numbers_.count(target))
          add(l.listing_line, "line " + std::to_string(target) + " does not exist");
        p += 3;
        continue;
      }
      if (c != ',') jump = 0;
      if (c == tok::kGoto || c == tok::kGosub || c == tok::kRestore || c == tok::kThen ||
          c == tok::kElse || c == tok::kTrace) {
        jump = c;
        continue;
      }
      if (c == '[' && at_start) {
        in_assembler_ = true;
        continue;
      }
      if (c == tok::kDef) {
        const bool found = p == line + 3;  // only a DEF that starts its line is looked for
        if (!found) add(l.listing_line, "DEF does not start its line, so the definition is never found");
        const uint8_t* q = p + 1;
        while (q < end && *q == ' ') ++q;
        if (q < end && (*q == tok::kFn || *q == tok::kProc)) {
          // The name after it is a definition, not a call.
          if (found && q + 1 < end && is_name_char(q[1])) define(l, *q, definition_name(q + 1, end));
          p = q;
          skip_name(p, end);
        }
        continue;
      }
      if (c == tok::kFn || c == tok::kProc) {
        if (p + 1 < end && is_name_char(p[1]))
          calls_.push_back({l.listing_line, c, definition_name(p + 1, end)});
        skip_name(p, end);
        continue;
      }
      if (c == '(' || (tok::is_token(c) && ends_with_bracket(c))) ++depth;
      if (c == ')' && --depth < 0) depth_negative = true;
      if (is_digit(c) || c == '.') {
        skip_number(p, end);
        continue;
      }
      if (c == '&') {
        while (p + 1 < end && (is_digit(p[1]) || (p[1] >= 'A' && p[1] <= 'F'))) ++p;
        continue;
      }
      if (starts_name(c)) {
        std::string word;
        while (p < end && is_name_char(*p)) word += char(*p++);
        check_word(l, word, p < end ? *p : kCR);
        --p;
      }
    }
    if (scan.in_quotes()) add(l.listing_line, "unbalanced quotes");
    if (depth != 0 || depth_negative) add(l.listing_line, "unbalanced brackets");
  }

  static bool ends_with_bracket(uint8_t token) {
    const Word w = word_of(token);
    return w.length > 0 && w.text[w.length - 1] == '(';
  }

  // p on a PROC or FN token: moves onto the last character of its name.
  static void skip_name(const uint8_t*& p, const uint8_t* end) {
    while (p + 1 < end && is_name_char(p[1])) ++p;
  }

  // p on the first character of a number: moves onto its last one.
  static void skip_number(const uint8_t*& p, const uint8_t* end) {
    while (p + 1 < end && (is_digit(p[1]) || p[1] == '.')) ++p;
    if (p + 1 < end && p[1] == 'E') {
      ++p;
      if (p + 1 < end && (p[1] == '-' || p[1] == '+')) ++p;
      while (p + 1 < end && is_digit(p[1])) ++p;
    }
  }

  std::vector<ProgramLine> lines_;
  std::set<uint16_t> numbers_;
  std::map<std::pair<uint8_t, std::string>, size_t> definitions_;
  std::vector<Use> calls_;
  std::vector<Finding> findings_;
  bool in_assembler_ = false;
};

}  // namespace

std::vector<Finding> check_listing(std::string_view text) {
  const ListingResult r = tokenize_listing(text);
  if (!r.error.empty()) {
    const size_t colon = r.error.find(": ");
    return {{r.error_line, colon == std::string::npos ? r.error : r.error.substr(colon + 2)}};
  }
  return Checker(program_lines(r)).run();
}

}  // namespace zrk
