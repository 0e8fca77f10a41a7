#include "desktop/InputReplay.h"

namespace wobblet::desktop {
namespace {

void send(const InputEvent& event, InputTarget& target) {
    switch (event.kind) {
    case InputKind::Down:
        target.touch(engine::TouchPhase::Began, event.point, kScriptTouchId);
        break;
    case InputKind::Move:
        target.touch(engine::TouchPhase::Moved, event.point, kScriptTouchId);
        break;
    case InputKind::Up:
        target.touch(engine::TouchPhase::Ended, event.point, kScriptTouchId);
        break;
    case InputKind::Back:
        target.back();
        break;
    case InputKind::Background:
        target.background();
        break;
    case InputKind::Foreground:
        target.foreground();
        break;
    case InputKind::Quit:
        target.quit();
        break;
    }
}

} // namespace

void InputReplay::dispatchUpTo(int frame, InputTarget& target) {
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        send(events_[next_++], target);
    }
}

} // namespace wobblet::desktop
