#pragma once
// The benchmarks that draw with GLES 2 do so on Mesa's llvmpipe (no GPU here), which by default spreads
// its drawing over a thread per core: figures would then depend on what else the machine runs. Unless
// LP_NUM_THREADS is set already, they have llvmpipe draw on the calling thread alone (LP_NUM_THREADS=0),
// so that GLES 2 and the single-threaded SDL software renderer each get one core. Their CPU times count
// every thread of the process, so a run with llvmpipe threads counts their work too.
#include <GLES2/gl2.h>

#include <cstdlib>
#include <string>

namespace wobblet::bench {

// Call before the first EGL context is made: llvmpipe reads it once.
inline void fixLlvmpipeThreads() {
    setenv("LP_NUM_THREADS", "0", 0);
}

// What draws (in the current context) and with how many threads, for the figures' heading.
inline std::string glesDriverLine() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string("GLES 2 on ") + (renderer ? renderer : "an unknown driver") +
           ", LP_NUM_THREADS=" + std::getenv("LP_NUM_THREADS");
}

} // namespace wobblet::bench
