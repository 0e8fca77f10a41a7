#pragma once
// Walks over thousands of heap objects (a scene's children, the running actions) wait on memory more than
// they compute, the more so once the heap has been churned and the objects lie far apart. Asking for an
// object a few steps ahead lets its cache misses overlap the work on those before it. A hint only: it
// never faults and changes no result.
#include <cstddef>

namespace engine {

// Steps ahead that a walk asks for: enough to hide a miss behind the work on the objects in between.
constexpr std::size_t kPrefetchAhead = 4;

// The first `lines` cache lines of the object at `address`; a null address asks for nothing.
inline void prefetch(const void* address, int lines) {
    if (!address) {
        return;
    }
    const char* bytes = static_cast<const char*>(address);
    for (int line = 0; line < lines; ++line) {
        __builtin_prefetch(bytes + line * 64);
    }
}

} // namespace engine
