/*
 * Forwards each request to the installed backend and drops it when there is none. Volumes are the
 * exception: they are clamped and stored before the backend is checked, so one set while silent
 * still reaches the next backend through setBackend. Music requests are not kept, so a new backend
 * is not told of a track asked for earlier.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

namespace engine {
namespace {

float clampedVolume(float volume) {
    // Comparisons with NaN are false, so the test must be >= 0 for NaN to take the 0 branch; 1.5
    // gives 1 and -0.2 gives 0.
    return volume >= 0 ? std::min(volume, 1.0f) : 0.0f; // NaN goes to silence too
}

} // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The previous backend is destroyed here, before the new one receives its volumes.
    backend_ = std::move(backend);
    if (backend_) {
        backend_->setBackgroundMusicVolume(musicVolume_);
        backend_->setEffectsVolume(effectsVolume_);
    }
}

void AudioEngine::playBackgroundMusic(std::string_view name, bool loop) {
    if (backend_) {
        backend_->playBackgroundMusic(name, loop);
    }
}

void AudioEngine::stopBackgroundMusic() {
    if (backend_) {
        backend_->stopBackgroundMusic();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (backend_) {
        backend_->pauseBackgroundMusic();
    }
}

void AudioEngine::resumeBackgroundMusic() {
    if (backend_) {
        backend_->resumeBackgroundMusic();
    }
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampedVolume(volume);
    if (backend_) {
        backend_->setBackgroundMusicVolume(musicVolume_);
    }
}

unsigned AudioEngine::playEffect(std::string_view name) {
    return backend_ ? backend_->playEffect(name) : 0;
}

void AudioEngine::pauseAllEffects() {
    if (backend_) {
        backend_->pauseAllEffects();
    }
}

void AudioEngine::resumeAllEffects() {
    if (backend_) {
        backend_->resumeAllEffects();
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampedVolume(volume);
    if (backend_) {
        backend_->setEffectsVolume(effectsVolume_);
    }
}

} // namespace engine
