#pragma once
// Numbered frame series as animations: format is a printf format with one integer conversion
// ("cross2_e%d.png") that names frames 1 .. count in the sprite-frame cache. Stateless; what it returns
// belongs to the caller. Callers must pass formats whose names fit in 127 bytes.
#include "engine/base/Ref.h"

namespace engine {
class Animate;
class Animation;
} // namespace engine

class WobbletAnimation {
public:
    static engine::Ptr<engine::Animation> create(const char* format, int count, float delay);
    static engine::Ptr<engine::Animation> create(const char* format, int count, float delay,
                                                 bool restoreFrame);
    static engine::Ptr<engine::Animate> animate(const char* format, int count, float delay);
    static engine::Ptr<engine::Animate> animate(const char* format, int count, float delay,
                                                bool restoreFrame);
};
