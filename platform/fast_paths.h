// The one switch for fast paths and caches. Each fast path and cache in the
// system is written as "if (kFastPaths && ...)" in front of the general
// code it stands for; a build with the CMake option ZRK_NO_FAST_PATHS runs
// the general code everywhere, so the suite run through that build shows
// that no fast path differs from what it shortcuts.
#pragma once

namespace zrk {

#ifdef ZRK_NO_FAST_PATHS
inline constexpr bool kFastPaths = false;
#else
inline constexpr bool kFastPaths = true;
#endif

}  // namespace zrk
