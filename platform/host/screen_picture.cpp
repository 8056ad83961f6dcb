// PNG screenshots and text dumps of the virtual PC's screen.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/pc.h"
#include "platform/transcript.h"

namespace zrk {

namespace {

// Nearest-neighbour scaling to width x height, as the window draws.
std::vector<uint32_t> scaled(const std::vector<uint32_t>& pixels, int w, int h, int width,
                             int height) {
  // Each target pixel takes the source pixel at its position times the size ratio, rounded down,
  // so the index stays inside the source. Scaling 200 rows to 960, target row 959 reads row 959 *
  // 200 / 960 = 199, the last one.
  std::vector<uint32_t> out(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = &pixels[size_t(y * h / height) * w];
    for (int x = 0; x < width; ++x) out[size_t(y) * width + x] = row[x * w / width];
  }
  return out;
}

// pixels holds width * height entries, row by row from the top; write_png indexes it on that
// promise.
struct Picture {
  std::vector<uint32_t> pixels;  // 0xRRGGBB
  int width, height;
};

bool write_png(const char* path, const Picture& picture) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // The destroy call copes with null pointers, so one branch serves whichever of the two
  // allocations failed.
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  std::vector<uint8_t> row(size_t(picture.width) * 3);
  // libpng reports an error in a later call by jumping back to here, where setjmp then gives
  // nonzero. row is built above this point so that the jump does not cross its construction and
  // its memory is still freed on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      uint32_t p = picture.pixels[size_t(y) * picture.width + x];
      row[size_t(x) * 3] = uint8_t(p >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // fclose writes out what stdio still buffers, so a full disk may show up only here.
  return std::fclose(f) == 0;
}

}  // namespace

bool write_screenshot(PC& pc, const char* path, bool four_by_three, int scale) {
  const VideoMode& m = pc.video.mode();
  Picture picture{std::vector<uint32_t>(size_t(m.width) * m.height), m.width, m.height};
  pc.video.render(picture.pixels.data(), false);
  if (four_by_three) {
    picture.pixels = scaled(picture.pixels, m.width, m.height, 640 * scale, 480 * scale);
    picture.width = 640 * scale;
    picture.height = 480 * scale;
  }
  return write_png(path, picture);
}

std::string screen_text(PC& pc) {
  const VideoMode& m = pc.video.mode();
  // Graphics modes are read in character cells 8 pixels wide: 320 pixels make 40 columns.
  const int columns = m.layout == VideoLayout::Text ? m.columns : m.width / 8;
  const uint8_t page = pc.video_bios.active_page();
  std::string out;
  for (int row = 0; row < m.rows; ++row) {
    std::string line;
    size_t kept = 0;  // length without trailing spaces
    for (int col = 0; col < columns; ++col) {
      // char_at also carries the attribute in its high byte; the cast leaves the character.
      uint8_t ch = uint8_t(pc.video_bios.char_at(page, row, col));
      if (ch == 0) ch = ' ';
      append_cp437(line, ch);
      // Counted in bytes after the append, since one CP437 character can take several in UTF-8;
      // the cut below thus falls between characters.
      if (ch != ' ') kept = line.size();
    }
    line.resize(kept);
    out += line;
    out += '\n';
  }
  return out;
}

bool write_screen_text(PC& pc, const char* path) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::string text = screen_text(pc);
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

}  // namespace zrk
