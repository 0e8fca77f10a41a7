#pragma once
// One log for the whole program: desktop writes to stderr, the phone to the Android log, tests capture it.
#include <functional>
#include <string_view>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Formats one line (printf style, no trailing newline needed) and hands it to the sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The non-fatal assertion log: writes "Assert failed: <message>" as one line; the program goes on.
void assertLog(const char* message);
// Replaces the sink; an empty function restores the platform's default. Returns the previous sink.
LogSink setLogSink(LogSink sink);

} // namespace engine
