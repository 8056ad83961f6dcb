/*
 * Reports a failed bounds check on stderr and aborts; the window's printed end is inclusive, as in
 * 00400-004FF.
 */
#include "platform/memory_view.h"

#include <cstdio>
#include <cstdlib>

namespace zrk {

void MemoryView::outside(uint32_t addr, uint32_t n) const {
  std::fprintf(stderr,
               "zrk: internal error: %u bytes at %05X outside the memory window %05X-%05X\n",
               unsigned(n), unsigned(addr), unsigned(region_.start), unsigned(region_.end() - 1));
  std::abort();
}

}  // namespace zrk
