#include "platform/video.h"
#include "platform/pc.h"

namespace zrk {

uint8_t Video::read_plane(uint32_t offset) { return pc_.mem[0xA0000 + offset]; }
void Video::write_plane(uint32_t offset, uint8_t value) { pc_.mem[0xA0000 + offset] = value; }

}  // namespace zrk
