// The audio facade over the recording backend, and the SDL_mixer backend with a dummy device and with
// none at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EngineFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/FileUtils.h"

namespace engine {

// Readable failures: gtest finds this by argument-dependent lookup.
void PrintTo(const RecordingAudioBackend::Call& call, std::ostream* out) {
    *out << "{" << call.op << ", \"" << call.name << "\", " << call.value << "}";
}

} // namespace engine

using namespace engine;

namespace {

using Call = RecordingAudioBackend::Call;

class MediaAudioTest : public EngineFixture {
protected:
    void TearDown() override {
        AudioEngine::instance().setBackend(nullptr);
        AudioEngine::instance().setBackgroundMusicVolume(1);
        AudioEngine::instance().setEffectsVolume(1);
        FileUtils::instance().reset();
        EngineFixture::TearDown();
    }

    RecordingAudioBackend* installRecorder() {
        auto backend = std::make_unique<RecordingAudioBackend>();
        RecordingAudioBackend* recorder = backend.get();
        AudioEngine::instance().setBackend(std::move(backend));
        recorder->clear();
        return recorder;
    }
};

TEST_F(MediaAudioTest, RecorderSeesEveryCallInOrder) {
    RecordingAudioBackend* recorder = installRecorder();
    AudioEngine& audio = AudioEngine::instance();
    audio.playBackgroundMusic("sound/classic_sound.mp3", true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.setBackgroundMusicVolume(0.25f);
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("sound/opening.mp3");
    EXPECT_NE(audio.playEffect("sound/click.mp3"), 0u);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.setEffectsVolume(0.5f);
    const std::vector<Call> expected = {
        {"playBackgroundMusic", "sound/classic_sound.mp3", 1},
        {"pauseBackgroundMusic", "", 0},
        {"resumeBackgroundMusic", "", 0},
        {"setBackgroundMusicVolume", "", 0.25f},
        {"stopBackgroundMusic", "", 0},
        {"playBackgroundMusic", "sound/opening.mp3", 0},
        {"playEffect", "sound/click.mp3", 0},
        {"pauseAllEffects", "", 0},
        {"resumeAllEffects", "", 0},
        {"setEffectsVolume", "", 0.5f},
    };
    EXPECT_EQ(recorder->calls(), expected);
}

TEST_F(MediaAudioTest, VolumesAreKeptClampedAndHandedToANewBackend) {
    AudioEngine& audio = AudioEngine::instance();
    audio.setBackend(nullptr);
    audio.setBackgroundMusicVolume(0.3f);
    audio.setEffectsVolume(7);                          // out of range: clamped
    EXPECT_EQ(audio.playEffect("sound/click.mp3"), 0u); // no backend: silent
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1);

    auto backend = std::make_unique<RecordingAudioBackend>();
    const RecordingAudioBackend* recorder = backend.get();
    audio.setBackend(std::move(backend));
    const std::vector<Call> expected = {{"setBackgroundMusicVolume", "", 0.3f}, {"setEffectsVolume", "", 1}};
    EXPECT_EQ(recorder->calls(), expected);
    audio.setEffectsVolume(-2);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0);
}

// Sets SDL_AUDIODRIVER for one backend's life, then puts the old value back.
class AudioDriverOverride {
public:
    explicit AudioDriverOverride(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            previous_ = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverOverride() {
        previous_.empty() ? unsetenv("SDL_AUDIODRIVER") : setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    }

private:
    std::string previous_;
};

TEST_F(MediaAudioTest, WithoutADeviceTheMixerRunsSilentAndSaysSoOnce) {
    AudioDriverOverride noDevice("no-such-driver");
    AudioEngine& audio = AudioEngine::instance();
    audio.setBackend(createSdlMixerAudioBackend());
    audio.playBackgroundMusic("sound/classic_sound.mp3", true);
    EXPECT_EQ(audio.playEffect("sound/click.mp3"), 0u);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.setEffectsVolume(0.5f);
    audio.stopBackgroundMusic();
    audio.setBackend(nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0].rfind("audio: no audio device (", 0), 0u) << logLines[0];
    EXPECT_NE(logLines[0].find("); running silent"), std::string::npos) << logLines[0];
}

TEST_F(MediaAudioTest, OnADummyDeviceEffectsPlayAndMissingSoundsAreLoggedOnce) {
    AudioDriverOverride dummy("dummy");
    FileUtils::instance().setResourceRoot(WOBBLET_SOURCE_RESOURCES);
    AudioEngine& audio = AudioEngine::instance();
    audio.setBackend(createSdlMixerAudioBackend());
    ASSERT_TRUE(logLines.empty()) << logLines[0];
    EXPECT_NE(audio.playEffect("sound/click.mp3"), 0u);
    audio.playBackgroundMusic("sound/opening.mp3", true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_EQ(audio.playEffect("sound/absent.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("sound/absent.mp3"), 0u);
    audio.playBackgroundMusic("sound/absent-music.mp3", false);
    audio.setBackend(nullptr);
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("sound/absent.mp3"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[1].find("sound/absent-music.mp3"), std::string::npos) << logLines[1];
}

} // namespace
