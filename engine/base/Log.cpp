#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {
namespace {

void writeToStderr(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

LogSink& currentSink() {
    static LogSink sink = writeToStderr;
    return sink;
}

void emit(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    currentSink()(line);
}

} // namespace

void log(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    va_list retry;
    va_copy(retry, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) {
        va_end(retry);
        emit(format); // an encoding error: the format itself still says where it came from
        return;
    }
    if (static_cast<std::size_t>(length) < sizeof buffer) {
        va_end(retry);
        emit(std::string_view(buffer, static_cast<std::size_t>(length)));
        return;
    }
    std::string longLine(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(longLine.data(), longLine.size(), format, retry);
    va_end(retry);
    longLine.pop_back();
    emit(longLine);
}

void assertLog(const char* message) {
    log("Assert failed: %s", message);
}

LogSink setLogSink(LogSink sink) {
    LogSink previous = std::move(currentSink());
    currentSink() = sink ? std::move(sink) : LogSink(writeToStderr);
    return previous;
}

} // namespace engine
