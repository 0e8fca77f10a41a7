#pragma once
// What every fuzz target shares: a scratch directory per process and a quiet log.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wobblet::fuzz {

// A directory of this process's own, ending with '/', made on first use and removed at exit.
const std::string& scratchDirectory();
// Replaces the file with exactly these bytes.
void writeFile(const std::string& path, std::string_view bytes);
// Drops every log line: the fuzzer's own output stays readable and fast.
void silenceLog();
// Stops the run with a message; libFuzzer reports it as a crash with the input that caused it.
[[noreturn]] void fail(const char* what);

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace wobblet::fuzz
