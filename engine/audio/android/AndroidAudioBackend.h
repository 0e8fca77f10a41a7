#pragma once
// The phone's audio backend: every call goes to a static method of the host's sound class
// (org.wobblet.game.WobbletSound) over JNI, on the calling (GL) thread. Sounds are resolved through
// FileUtils first, so the host gets a path inside its assets folder ("sound/click.mp3"), or an absolute
// path when its files were unpacked. A missing class or method, or one that throws, is logged once; the
// game then plays on without that sound.
#include <memory>

#include "engine/audio/AudioEngine.h"

namespace engine::android {

inline constexpr const char* kSoundClass = "org/wobblet/game/WobbletSound";

// Looks the class up now, on a thread of the host's (so that its class loader is the app's).
std::unique_ptr<AudioBackend> createAndroidAudioBackend();

} // namespace engine::android
