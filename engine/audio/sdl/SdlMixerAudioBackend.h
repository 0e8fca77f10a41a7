#pragma once
// The desktop's audio backend: SDL_mixer (MP3 through libmpg123), with a small chunk size so effects are
// not late. With no audio device it says so once in the log and stays silent.
#include <memory>

#include "engine/audio/AudioEngine.h"

namespace engine {

std::unique_ptr<AudioBackend> createSdlMixerAudioBackend();

} // namespace engine
