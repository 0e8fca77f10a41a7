#pragma once
// Plays a parsed input script back, frame by frame: before frame F the caller asks for F's events and they
// go to the target in script order. Owns its copy of the events; the target must outlive each call.
#include <cstddef>
#include <vector>

#include "desktop/InputScript.h"
#include "desktop/InputTarget.h"

namespace wobblet::desktop {

class InputReplay {
public:
    explicit InputReplay(std::vector<InputEvent> events) : events_(std::move(events)) {}

    // Sends every event of frames up to `frame` not sent yet.
    void dispatchUpTo(int frame, InputTarget& target);
    bool finished() const { return next_ == events_.size(); }

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

} // namespace wobblet::desktop
