// The --input script parser on arbitrary text. Beyond not crashing: a refusal names a line that exists,
// an accepted script comes out ordered by frame, and writing the events back as a script gives the same
// events again.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <variant>

#include "FuzzSupport.h"
#include "desktop/InputScript.h"

namespace {

using wobblet::desktop::InputEvent;
using wobblet::desktop::InputKind;
using wobblet::fuzz::fail;

// The last frame a script line may name; a tap there puts its up one frame later.
constexpr int kLastScriptFrame = 100'000'000;

// Decides which events are written with coordinates; it has to agree with what the parser expects
// after each word.
bool hasPoint(InputKind kind) {
    return kind == InputKind::Down || kind == InputKind::Move || kind == InputKind::Up;
}

const char* nameOf(InputKind kind) {
    switch (kind) {
    case InputKind::Down:
        return "down";
    case InputKind::Move:
        return "move";
    case InputKind::Up:
        return "up";
    case InputKind::Back:
        return "back";
    case InputKind::Background:
        return "background";
    case InputKind::Foreground:
        return "foreground";
    case InputKind::Quit:
        return "quit";
    }
    // Reached only by a value outside the cases above. fail does not return, so no result is
    // needed here.
    fail("an event of no known kind");
}

// Shortest text that reads back as exactly the same float.
std::string exact(float value) {
    // A float's shortest form fits well within 32 characters. to_chars writes no terminating zero,
    // so the string is cut at result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Writes one event per line, such as "12 down 3.5 40" or "30 back". A tap has become separate down
// and up events by now, so it is written as two lines.
std::string scriptOf(const std::vector<InputEvent>& events) {
    std::string script;
    for (const InputEvent& event : events) {
        script += std::to_string(event.frame) + " " + nameOf(event.kind);
        if (hasPoint(event.kind)) {
            script += " " + exact(event.point.x) + " " + exact(event.point.y);
        }
        script += '\n';
    }
    return script;
}

void checkRefusal(std::string_view message, std::string_view text) {
    constexpr std::string_view kPrefix = "line ";
    if (!message.starts_with(kPrefix)) {
        fail("a refusal that does not name a line of the script");
    }
    int line = 0;
    const char* last = message.data() + message.size();
    const auto [end, error] = std::from_chars(message.data() + kPrefix.size(), last, line);
    // Text after the last newline counts as a line even if empty, so an empty script has one line
    // and "a\n" has two.
    const std::size_t lines = std::size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    if (error != std::errc() || line < 1 || std::size_t(line) > lines ||
        !std::string_view(end, std::size_t(last - end)).starts_with(": ")) {
        fail("a refusal that does not name a line of the script");
    }
}

void checkAccepted(const std::vector<InputEvent>& events) {
    bool rewritable = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& event = events[i];
        // Frames count from 1, and several events may share a frame; only a step backwards fails.
        if (event.frame < 1 || (i > 0 && event.frame < events[i - 1].frame)) {
            fail("events out of frame order");
        }
        // Tested for kinds without a point too. It also keeps the comparison below meaningful,
        // since a NaN never equals itself.
        if (!std::isfinite(event.point.x) || !std::isfinite(event.point.y)) {
            fail("an event at a point that is no number");
        }
        rewritable = rewritable && event.frame <= kLastScriptFrame;
    }
    // A tap on frame 100000000 is accepted and puts its up on 100000001, which a script line may
    // not name, so such a list skips the round trip.
    if (!rewritable) {
        return;
    }
    const auto again = wobblet::desktop::parseInputScript(scriptOf(events));
    const auto* reparsed = std::get_if<std::vector<InputEvent>>(&again);
    // Exact equality is fair here because exact() writes floats that read back unchanged.
    if (!reparsed || *reparsed != events) {
        fail("the events written back as a script do not read back the same");
    }
}

} // namespace

// The view points straight at the fuzzer's bytes, which may hold zeros and have no terminator. The
// parser's result is either an error or a list of events, and each has its own check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = wobblet::fuzz::bytesOf(data, size);
    const auto result = wobblet::desktop::parseInputScript(text);
    if (const auto* refusal = std::get_if<wobblet::desktop::InputScriptError>(&result)) {
        checkRefusal(refusal->message, text);
    } else {
        checkAccepted(std::get<std::vector<InputEvent>>(result));
    }
    return 0;
}
