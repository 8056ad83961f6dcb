/*
 * Copies a typed file name into path_buffer, noting its drive and whether it has an extension, and
 * decodes bar sequences on the way. The buffer is shared: what parsed_path returns lasts until the
 * next parse_name.
 */
#include "os/file_names.h"

#include <cstring>

#include "core/interp.h"
#include "core/text.h"
#include "os/dos_errors.h"

namespace zrk {

namespace {

constexpr uint16_t kPathEnd = cell::path_buffer + 64;

}  // namespace

const char* parsed_path(Interp& in) { return reinterpret_cast<const char*>(in.ws.data() + cell::path_buffer); }

uint8_t translate_bar(Interp& in, uint16_t& p) {
  uint8_t c = in.ws[p];
  if (c != '|' || in.ws[p + 1] == kCR) {
    if (c != kCR) ++p;
    return c;
  }
  c = in.ws[p + 1];
  p = uint16_t(p + 2);
  // The rule applies again to what follows: "|!|A" gives 1 + 80h = 81h.
  if (c == '!') return uint8_t(translate_bar(in, p) + 0x80);
  if (c >= '?' && c <= '_') return c ^ 0x40;
  return c;
}

ParsedName parse_name(Interp& in, uint16_t addr, bool default_extension) {
  ParsedName result{0, 0, false};
  uint16_t p = addr;
  while (in.ws[p] == ' ') ++p;
  bool quoted = in.ws[p] == '"';
  if (quoted) ++p;
  uint16_t out = cell::path_buffer;
  uint8_t previous = 0;
  for (;;) {
    uint8_t c = in.ws[p];
    if (c == kCR) {
      if (quoted) raise_os_error(os_error::kBadString);
      break;
    }
    ++p;
    if (quoted ? c == '"' : (c == ' ' || c == '=')) {
      // An unquoted end character is left unread so that star_rename can see the "="; a closing
      // quote is passed.
      if (!quoted) --p;
      break;
    }
    uint8_t raw = c;
    if (c == '|') {
      --p;
      c = translate_bar(in, p);
    }
    // raw shows that the colon was typed plainly, not made by a bar. Masking the letter before it
    // gives 3 for both "C" and "c".
    if (raw == ':' && c == ':') result.drive = previous & 0x1F;
    if (c == '.') result.has_extension = true;
    // A dot in a folder name does not count as an extension.
    if (c == '\\') result.has_extension = false;
    if (out >= kPathEnd - 1) raise_os_error(os_error::kBadName);
    in.ws[out++] = c;
    previous = c;
  }
  in.ws[out] = 0;
  result.end = p;
  if (default_extension && !result.has_extension) {
    // The extension and its zero need five bytes, so the name may have at most 59 characters here,
    // against 63 otherwise.
    if (out >= kPathEnd - 4) raise_os_error(os_error::kBadName);
    in.ws.write(out, ".ZRK", 5);
  }
  return result;
}

}  // namespace zrk
