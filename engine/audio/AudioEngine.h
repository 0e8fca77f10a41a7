#pragma once
// The one audio facade: background music (play with loop, stop, pause, resume, volume) and one-shot
// effects (play, pause all, resume all, volume). Names are bare resource names ("sound/click.mp3"),
// passed to the backend as given; backends look them up through FileUtils. Volumes are 0..1.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playBackgroundMusic(std::string_view name, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual unsigned playEffect(std::string_view name) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

class AudioEngine {
public:
    static AudioEngine& instance();

    // Replaces the backend (none: silent). The facade keeps the volumes and hands them to a new backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }

    void playBackgroundMusic(std::string_view name, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }
    unsigned playEffect(std::string_view name);
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

} // namespace engine
