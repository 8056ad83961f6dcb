#include "platform/pc.h"

namespace zrk {

PC::PC() : cpu(*this), video(*this), keyboard(*this), mouse(*this), clock(), speaker(), dos(*this) {
  std::memset(mem, 0, sizeof mem);
}

}  // namespace zrk
