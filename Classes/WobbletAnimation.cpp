/*
 * Builds animations from numbered frames already in the sprite-frame cache. The three-argument
 * create does the lookup; the other create adds the restore flag, and both animate overloads wrap
 * the result of the matching create in an action.
 */
#include "WobbletAnimation.h"

#include <array>
#include <cstdio>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"

namespace {

// Room for 127 characters and the terminator; snprintf cuts a longer name, which would then be
// looked up in its cut form.
constexpr std::size_t kFrameNameBytes = 128;
constexpr std::size_t kUsualFrameCount = 10;

} // namespace

engine::Ptr<engine::Animation> WobbletAnimation::create(const char* format, int count, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(kUsualFrameCount);
    // Numbering starts at 1: count 3 with "cross2_e%d.png" asks for cross2_e1.png to
    // cross2_e3.png. A count of 0 or less leaves the list empty.
    for (int i = 1; i <= count; ++i) {
        std::array<char, kFrameNameBytes> name{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(name.data(), name.size(), format, i);
#pragma GCC diagnostic pop
        frames.push_back(engine::SpriteFrameCache::instance().spriteFrameByName(name.data()));
    }
    return engine::Animation::create(frames, delay);
}

engine::Ptr<engine::Animation> WobbletAnimation::create(const char* format, int count, float delay,
                                                        bool restoreFrame) {
    engine::Ptr<engine::Animation> animation = create(format, count, delay);
    animation->setRestoreOriginalFrame(restoreFrame);
    return animation;
}

engine::Ptr<engine::Animate> WobbletAnimation::animate(const char* format, int count, float delay) {
    return engine::Animate::create(create(format, count, delay));
}

engine::Ptr<engine::Animate> WobbletAnimation::animate(const char* format, int count, float delay,
                                                       bool restoreFrame) {
    return engine::Animate::create(create(format, count, delay, restoreFrame));
}
