#pragma once
// Scripted input for the `wobblet` command: one event a line, "FRAME EVENT [ARGS]", '#' starts a comment.
// Events: tap X Y (down in FRAME, up in FRAME+1), down X Y, move X Y, up X Y, back, background,
// foreground, quit. X and Y are design units (origin bottom-left). A script with a bad line is refused
// whole, with a message that names the line.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Geometry.h"

namespace wobblet::desktop {

enum class InputKind { Down, Move, Up, Back, Background, Foreground, Quit };

struct InputEvent {
    int frame = 0; // dispatched just before this frame runs
    InputKind kind = InputKind::Down;
    engine::Vec2 point; // for Down, Move and Up
    bool operator==(const InputEvent&) const = default;
};

// Far more than any script a person or a test writes; a bigger file is refused unread.
constexpr std::size_t kMaxInputScriptBytes = std::size_t(16) << 20;

struct InputScriptError {
    std::string message; // "line 3: ..."
};

// Events in the order they are dispatched: by frame, then in the order written (a tap's up counts as
// written on the tap's line).
std::variant<std::vector<InputEvent>, InputScriptError> parseInputScript(std::string_view text);

} // namespace wobblet::desktop
