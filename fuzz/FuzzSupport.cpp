#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

// ASan records the stack of every allocation it has seen, and stacks unwound through system libraries
// built without frame pointers (jsoncpp) come out different nearly every time, so with whole stacks and
// the full quarantine a run outgrows the memory limit within minutes. Two frames still name the caller;
// set ASAN_OPTIONS=malloc_context_size=30 when reproducing a finding to see all of it.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=2:quarantine_size_mb=16";
}

namespace wobblet::fuzz {

const std::string& scratchDirectory() {
    static const std::string directory = [] {
        // Memory-backed when the machine has it: the loaders are run on a file for every input.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "wobblet-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            fail("cannot make a scratch directory");
        }
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern + "/";
    }();
    return directory;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    if (!file) {
        fail("cannot write a scratch file");
    }
}

void silenceLog() {
    engine::setLogSink([](std::string_view) {});
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace wobblet::fuzz
