/*
 * Carries out channel input and output on DOS handles, going through a one-page buffer in PC
 * memory for handles 5-8 and straight to DOS for others. Reads and writes move a position through
 * the page; when it runs out, flush_page writes changes back and refill_page fetches the next
 * block. The DOS file position therefore normally stands at the end of the fetched data, and the
 * pointer, length and end-of-file functions correct for that. Opening records the highest handle
 * in top_handle, from which close_all_channels works downwards.
 */
#include "os/channels.h"

#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/interp.h"
#include "core/poll.h"
#include "core/text.h"
#include "expr/arith.h"
#include "os/dos_errors.h"
#include "os/file_names.h"
#include "platform/pc.h"

namespace zrk {

namespace {

// Position, end and dirty are offsets into the page, not counts: the last byte used, the last byte
// fetched and the last byte written. Data starts at 4, so 10 fetched bytes give end 13, and a
// dirty value below 4 means nothing to write back.
constexpr uint8_t kPosition = 0, kEnd = 1, kDirty = 2, kData = 4;
constexpr uint16_t kPageData = 252;

// The ChannelPage of handle h (5-8) at buffer_segment:h*256 in PC memory.
class Page {
 public:
  Page(Interp& in, uint16_t h)
      : pc_(in.pc), base_(linear(in.word(cell::buffer_segment), uint16_t(h * 256))) {}
  uint8_t at(unsigned i) const { return pc_.memory()[(base_ + i) & 0xFFFFF]; }
  // The page may have been moved into the workspace: stores go through the watch.
  void set(unsigned i, uint8_t v) { pc_.poke(base_ + i, v); }
  // Position 0xFF makes the first access fetch a page either way: it is not below end 0 for a
  // read, and adding 1 wraps it to 0 for a write.
  void reset() {
    set(kPosition, 0xFF);
    set(kEnd, 0);
    set(kDirty, 0);
  }
  void copy_in(const uint8_t* from, uint16_t n) {
    for (uint16_t i = 0; i < n; ++i) set(kData + i, from[i]);
  }
  void copy_out(uint8_t* to, uint16_t n) {
    for (uint16_t i = 0; i < n; ++i) to[i] = at(kData + i);
  }

 private:
  PC& pc_;
  uint32_t base_;
};

DosResult checked(Interp& in, DosResult r) {
  check_critical_and_escape(in);
  return r;
}

void require_channel(uint16_t channel) {
  if (channel == 0) raise_os_error(os_error::kChannel);
}

// Writes the page's data back to the file when BPUT# changed it.
void flush_page(Interp& in, uint16_t h) {
  Page page(in, h);
  uint8_t dirty = page.at(kDirty);
  if (dirty < kData) return;
  uint8_t end = page.at(kEnd);
  Dos& dos = in.pc.dos;
  // DOS stands behind the fetched bytes, so it must go back to where they began before they are
  // rewritten. With end 13 and dirty 15, it seeks back 10 bytes and writes 12.
  if (end > 3) {
    DosResult r = checked(in, dos.seek(h, 1, -int32_t(end - 3)));
    if (!r.ok()) map_dos_error(in, r.error);
  }
  uint16_t count = uint16_t((dirty > end ? dirty : end) - 3);
  uint8_t data[kPageData];
  page.copy_out(data, count);
  page.set(kEnd, 0);
  page.set(kDirty, 0);
  DosResult r = checked(in, dos.write(h, data, count));
  if (!r.ok()) map_dos_error(in, r.error);
  if (r.value < count) raise_os_error(os_error::kDiskFull);
}

// Reads the next 252 bytes of the file into the page.
void refill_page(Interp& in, uint16_t h) {
  Page page(in, h);
  uint8_t data[kPageData];
  // An empty read copies nothing in, so this 0 is what channel_read_byte returns at the end of the
  // file.
  page.set(kData, 0);
  DosResult r = checked(in, in.pc.dos.read(h, data, kPageData));
  if (!r.ok()) map_dos_error(in, r.error);
  page.copy_in(data, uint16_t(r.value));
  // After an empty read the position stays before the data, so that the
  // 0 returned at the end is not counted as a byte of the file.
  page.set(kPosition, r.value ? kData : kData - 1);
  page.set(kEnd, uint8_t(r.value + 3));
  page.set(kDirty, 0);
}

// Opens with DOS function 3Dh, retrying without the share bits when DOS
// does not know them.
DosResult dos_open(Interp& in, uint8_t access) {
  const char* path = parsed_path(in);
  DosResult r = checked(in, in.pc.dos.open(path, access));
  if (r.error == 0x0C) r = checked(in, in.pc.dos.open(path, access & 0x03));
  return r;
}

// The page may still hold the state of an earlier file on the same handle, hence the reset.
// top_handle must cover this handle or close_all_channels would not reach it.
uint16_t opened(Interp& in, DosResult r) {
  uint16_t h = uint16_t(r.value);
  if (h > in.word(cell::top_handle)) in.set_word(cell::top_handle, h);
  if (is_buffered_handle(h)) Page(in, h).reset();
  return h;
}

// An error raised by the flush leaves here before the DOS close, so the handle is then still open;
// close_all_channels catches that case. A failed close is returned for the caller to map.
DosResult close_handle(Interp& in, uint16_t h) {
  if (is_buffered_handle(h)) flush_page(in, h);
  DosResult r = checked(in, in.pc.dos.close(h));
  if (is_buffered_handle(h)) Page(in, h).reset();
  return r;
}

// The buffer must hold the smaller of max and 0xFFFF bytes, as a DOS read takes a 16-bit count.
// The handle never enters top_handle, so it is closed here, before a read error is raised.
uint32_t read_whole(Interp& in, uint16_t name_addr, uint8_t* to, uint32_t max) {
  parse_name(in, name_addr, true);
  DosResult r = dos_open(in, 0x40);
  if (!r.ok()) {
    if (r.error == 0x02) raise_os_error(os_error::kFileNotFound);
    map_dos_error(in, r.error);
  }
  uint16_t h = uint16_t(r.value);
  if (max > 0xFFFF) max = 0xFFFF;
  DosResult got = checked(in, in.pc.dos.read(h, to, uint16_t(max)));
  in.pc.dos.close(h);
  if (!got.ok()) map_dos_error(in, got.error);
  return got.value;
}

}  // namespace

int32_t open_channel(Interp& in, uint16_t name_addr, int mode) {
  parse_name(in, name_addr, true);
  DosResult r;
  if (mode == 1) {
    const char* path = parsed_path(in);
    r = checked(in, in.pc.dos.create(path, 0));
  } else {
    r = dos_open(in, mode == 0 ? 0x40 : 0x22);
    if (r.error == 0x02) return 0;
  }
  if (!r.ok()) map_dos_error(in, r.error);
  return opened(in, r);
}

int32_t open_channel_named(Interp& in, const Value& name, int mode) {
  if (!name.is_string()) raise_error(kTypeMismatch);
  // Going through a local copy keeps the text intact even if the string already lies in the
  // accumulator.
  uint8_t text[256];
  for (uint8_t i = 0; i < name.str_len; ++i) text[i] = in.ws[name.str_addr + i];
  in.ws.write(cell::string_accumulator, text, name.str_len);
  in.ws[cell::string_accumulator + name.str_len] = kCR;
  return open_channel(in, cell::string_accumulator, mode);
}

uint8_t channel_read_byte(Interp& in, int32_t handle) {
  uint16_t channel = uint16_t(handle);
  require_channel(channel);
  if (is_buffered_handle(channel)) {
    Page page(in, channel);
    uint8_t position = page.at(kPosition);
    // Position names the byte read last, so it is advanced before the fetch. With position 4 and
    // end 13, the byte at 5 is returned.
    if (position < page.at(kEnd)) {
      page.set(kPosition, ++position);
      return page.at(position);
    }
    flush_page(in, channel);
    refill_page(in, channel);
    return page.at(kData);
  }
  uint8_t byte = 0;
  DosResult r = checked(in, in.pc.dos.read(channel, &byte, 1));
  if (!r.ok()) map_dos_error(in, r.error);
  return r.value ? byte : 0;
}

void channel_write_byte(Interp& in, int32_t handle, uint8_t byte) {
  uint16_t channel = uint16_t(handle);
  require_channel(channel);
  if (is_buffered_handle(channel)) {
    Page page(in, channel);
    uint8_t position = uint8_t(page.at(kPosition) + 1);
    // The sum wraps to 0 after offset 255 or on a reset page. Refilling before the write brings in
    // the file's existing bytes, so a later flush puts back those the program did not change.
    if (position == 0) {
      flush_page(in, channel);
      refill_page(in, channel);
      position = kData;
    }
    page.set(position, byte);
    page.set(kPosition, position);
    page.set(kDirty, position);
    return;
  }
  DosResult r = checked(in, in.pc.dos.write(channel, &byte, 1));
  if (!r.ok()) map_dos_error(in, r.error);
  if (r.value == 0) raise_os_error(os_error::kDiskFull);
}

// After one byte is read from a 10-byte file, DOS stands at 10, position is 4 and end 13, so the
// result is 10 + 4 - 13 = 1.
uint32_t channel_ptr(Interp& in, int32_t handle) {
  uint16_t channel = uint16_t(handle);
  DosResult r = checked(in, in.pc.dos.seek(channel, 1, 0));
  if (!r.ok()) map_dos_error(in, r.error);
  uint32_t position = r.value;
  if (is_buffered_handle(channel)) {
    Page page(in, channel);
    // Bytes fetched but not yet read count back, bytes written but not
    // yet flushed count forward; the difference spans -251..252.
    if (page.at(kEnd) != 0) position += uint32_t(int(page.at(kPosition)) - int(page.at(kEnd)));
  }
  return position;
}

// The flush has to come first because its seek is relative to the old file position. The reset
// then forces a refill from the new one.
void set_channel_ptr(Interp& in, int32_t handle, uint32_t position) {
  uint16_t channel = uint16_t(handle);
  if (is_buffered_handle(channel)) {
    flush_page(in, channel);
    Page(in, channel).reset();
  }
  DosResult r = checked(in, in.pc.dos.seek(channel, 0, int32_t(position)));
  if (!r.ok()) map_dos_error(in, r.error);
}

// The DOS position is put back because the page's bookkeeping depends on it. Unflushed bytes can
// reach past the length DOS knows: after 3 bytes put into an empty file, DOS reports 0 but the
// pointer is 3, so the larger is returned.
uint32_t channel_ext(Interp& in, int32_t handle) {
  uint16_t channel = uint16_t(handle);
  Dos& dos = in.pc.dos;
  DosResult saved = checked(in, dos.seek(channel, 1, 0));
  if (!saved.ok()) map_dos_error(in, saved.error);
  DosResult length = checked(in, dos.seek(channel, 2, 0));
  if (!length.ok()) map_dos_error(in, length.error);
  DosResult back = checked(in, dos.seek(channel, 0, int32_t(saved.value)));
  if (!back.ok()) map_dos_error(in, back.error);
  uint32_t ptr = channel_ptr(in, channel);
  return length.value > ptr ? length.value : ptr;
}

// A nonzero status means the file has more beyond the DOS position. Otherwise the page decides, as
// it may still hold fetched bytes that were not read.
bool channel_eof(Interp& in, int32_t handle) {
  uint16_t channel = uint16_t(handle);
  DosResult r = checked(in, in.pc.dos.input_status(channel));
  if (!r.ok()) map_dos_error(in, r.error);
  if (r.value != 0) return false;
  if (is_buffered_handle(channel)) {
    Page page(in, channel);
    return page.at(kPosition) >= page.at(kEnd);
  }
  return true;
}

void close_channel(Interp& in, int32_t handle) {
  uint16_t channel = uint16_t(handle);
  if (channel == 0) {
    close_all_channels(in, false);
    return;
  }
  if (channel < kFirstBufferedHandle) raise_os_error(os_error::kChannel);
  DosResult r = close_handle(in, channel);
  if (!r.ok()) map_dos_error(in, r.error);
}

void close_all_channels(Interp& in, bool and_spool) {
  uint16_t spool = in.word(cell::spool_handle);
  uint16_t exec = in.word(cell::exec_handle);
  if (and_spool && spool != 0) {
    in.set_word(cell::spool_handle, 0);
    spool = 0;
  }
  bool lost = false;
  // The spool file is passed over unless its cell was cleared above; the exec file is always
  // passed over. Disk full is only noted during the loop, so that one failure does not keep later
  // handles from being closed.
  for (uint16_t h = in.word(cell::top_handle); h >= kFirstBufferedHandle; --h) {
    if (h == spool || h == exec || !in.pc.dos.is_open(h)) continue;
    try {
      close_handle(in, h);
    } catch (const BasicError& e) {
      // The handle is closed all the same; the other files still are.
      if (in.pc.dos.is_open(h)) in.pc.dos.close(h);
      if (is_buffered_handle(h)) Page(in, h).reset();
      if (e.number == os_error::kDiskFull) lost = true;
    }
  }
  in.set_word(cell::top_handle, 4);
  if (lost) raise_os_error(os_error::kDiskFull);
}

// The integer 258 goes out as 2, 1, 0, 0, 0.
void channel_write_value(Interp& in, int32_t handle, const Value& v) {
  uint16_t channel = uint16_t(handle);
  if (v.is_string()) {
    for (uint8_t i = 0; i < v.str_len; ++i) channel_write_byte(in, channel, in.ws[v.str_addr + i]);
    channel_write_byte(in, channel, kCR);
    return;
  }
  uint8_t bytes[5];
  if (v.is_int()) {
    uint32_t u = uint32_t(v.integer);
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(u >> (8 * i));
    bytes[4] = 0;
  } else {
    pack_real(v, bytes);
  }
  for (uint8_t b : bytes) channel_write_byte(in, channel, b);
}

void channel_read_into(Interp& in, int32_t handle, VarRef ref) {
  uint16_t channel = uint16_t(handle);
  if (ref.type == kTypeStringAt || ref.type == kTypeStringVar) {
    unsigned count = 0;
    while (count < 256) {
      uint8_t c = channel_read_byte(in, channel);
      if (c == kCR) break;
      in.ws[cell::string_accumulator + count++] = c;
    }
    store_value(in, ref, Value::of_string(cell::string_accumulator, uint8_t(count)));
    return;
  }
  // A number takes five bytes whatever the variable's type, which keeps the file in step with the
  // records written; store_number then converts. A zero fifth byte marks an integer: 2, 1, 0, 0, 0
  // gives 258.
  uint8_t bytes[5];
  for (uint8_t& b : bytes) b = channel_read_byte(in, channel);
  Value v;
  if (bytes[4] == 0) {
    v = Value::of_int(int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                              uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24));
  } else {
    v = unpack_real(bytes);
  }
  store_number(in, ref, v);
}

uint32_t load_file(Interp& in, uint16_t name_addr, uint16_t dest, uint32_t max) {
  // The read goes straight into the workspace, so it must stop at the segment's end: dest 0xFF00
  // leaves room for 256 bytes.
  uint32_t room = 0x10000u - dest;
  const uint32_t n = max < room ? max : room;
  return read_whole(in, name_addr, in.ws.overwrite(dest, n), n);
}

// The data goes through a buffer because the offset wraps within the segment: the byte after
// offset 0xFFFF is stored at offset 0.
uint32_t load_file_far(Interp& in, uint16_t name_addr, uint16_t segment, uint16_t offset,
                       uint32_t max) {
  std::vector<uint8_t> data(max > 0xFFFF ? 0xFFFF : max);
  uint32_t n = read_whole(in, name_addr, data.data(), uint32_t(data.size()));
  for (uint32_t i = 0; i < n; ++i) in.pc.write8(linear(segment, uint16_t(offset + i)), data[i]);
  return n;
}

void save_file(Interp& in, uint16_t name_addr, uint16_t segment, uint16_t offset, uint32_t length) {
  parse_name(in, name_addr, true);
  const char* path = parsed_path(in);
  DosResult r = checked(in, in.pc.dos.create(path, 0));
  if (!r.ok()) map_dos_error(in, r.error);
  uint16_t h = uint16_t(r.value);
  if (length > 0xFFFF) length = 0xFFFF;
  std::vector<uint8_t> data(length);
  for (uint32_t i = 0; i < length; ++i) data[i] = in.pc.read8(linear(segment, uint16_t(offset + i)));
  // The file is closed before either result is examined, so a failed write does not leave the
  // handle open. A write error is reported ahead of a short write, and both ahead of a close
  // error.
  DosResult w = checked(in, in.pc.dos.write(h, data.data(), uint16_t(length)));
  DosResult c = checked(in, in.pc.dos.close(h));
  if (!w.ok()) map_dos_error(in, w.error);
  if (w.value < length) raise_os_error(os_error::kDiskFull);
  if (!c.ok()) map_dos_error(in, c.error);
}

}  // namespace zrk
