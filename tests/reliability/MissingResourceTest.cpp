// The game from a damaged install: no resources at all, each sprite sheet gone in turn, and a picture,
// a sheet, a sound and the font cut short as an interrupted copy leaves them. It must log each miss by
// name and play on through every mode under a light storm. Sounds go through the real decoder (SDL_mixer
// on its dummy device) so that a damaged MP3 is really read. Without the wobblets' sheet or its picture no
// game can be played: the game must say so once, every game it is asked for must go back to the menu
// instead of waiting for ever, and the menu must still answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "InputStorm.h"
#include "ResourceCopy.h"
#include "WobbletCommon.h"
#include "WobbletMenu.h"
#include "WobbletScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"

namespace {

using reliability::ResourceCopy;
using wobblet::test::GameHarness;
using wobblet::test::HarnessOptions;

constexpr double kStormSecondsPerMode = 3;

struct DamageCase {
    std::string name;
    ResourceCopy::Contents contents = ResourceCopy::Contents::Everything;
    std::vector<std::string> removed;
    std::vector<std::pair<std::string, double>> truncated; // with the fraction of the file kept
    std::vector<std::string> namesLogged;
    bool render = false;  // draws every frame offscreen, so that labels and pictures are really rendered
    bool playable = true; // false: no wobblet can be made
    std::vector<std::pair<std::string, std::string>> replaced = {}; // with the bytes put in its place
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

const char* const kSheets[] = {"menu/menu", "game/images", "game/combo",
                               "game/game", "game/score",  "game/special"};

const char* const kCannotPlay = "the game cannot play without the sprite sheet game/images.plist";

DamageCase withoutSheet(const std::string& sheet) {
    DamageCase c{"Without_" + sheet, ResourceCopy::Contents::Everything, {}, {}, {sheet + ".plist"}, false};
    for (const char* set : {"image/", "imagehd/"}) {
        c.removed.push_back(set + sheet + ".plist");
        c.removed.push_back(set + sheet + ".png");
    }
    c.playable = sheet != "game/images";
    return c;
}

std::vector<DamageCase> damageCases() {
    std::vector<DamageCase> cases = {
        {"EmptyResourceDirectory",
         ResourceCopy::Contents::Nothing,
         {},
         {},
         {"menu/menu.plist", "game/images.plist", "game/special.plist", "menu/menu_background.png",
          "FrLt DFGirl.ttf", "sound/opening.mp3"},
         true,
         false},
        {"HalfPicture",
         {},
         {},
         {{"imagehd/menu/menu_background.png", 0.5}},
         {"menu/menu_background.png"},
         true},
        {"HalfSheetTexture", {}, {}, {{"imagehd/game/images.png", 0.5}}, {"game/images.png"}, false, false},
        {"GarbledSheetTexture",
         {},
         {},
         {},
         {"game/images.png"},
         false,
         false,
         {{"imagehd/game/images.png", std::string(5000, '\x5a')}, {"image/game/images.png", "PNG?"}}},
        {"HalfSheet", {}, {}, {{"imagehd/game/images.plist", 0.5}}, {"game/images.plist"}, false, false},
        // Half an MP3 is a shorter sound and plays; one cut to its first bytes cannot load.
        {"HalfSounds", {}, {}, {{"sound/click.mp3", 0.5}, {"sound/opening.mp3", 0.5}}, {}},
        {"SoundsCutToTheirStart",
         {},
         {},
         {{"sound/opening.mp3", 0.001}, {"sound/classic_sound.mp3", 0.001}},
         {"sound/opening.mp3", "sound/classic_sound.mp3"}},
        // Half the font still opens and draws what it holds; its first bytes alone are no font.
        {"HalfFont", {}, {}, {{"FrLt DFGirl.ttf", 0.5}}, {}, true},
        {"FontCutToItsStart", {}, {}, {{"FrLt DFGirl.ttf", 0.02}}, {"FrLt DFGirl.ttf"}, true},
    };
    for (const char* sheet : kSheets) {
        cases.push_back(withoutSheet(sheet));
    }
    return cases;
}

bool logMentions(const GameHarness& harness, const std::string& name) {
    return std::any_of(harness.log().begin(), harness.log().end(),
                       [&](const std::string& line) { return line.find(name) != std::string::npos; });
}

std::size_t linesMentioning(const GameHarness& harness, const std::string& text) {
    return std::size_t(
        std::count_if(harness.log().begin(), harness.log().end(),
                      [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

class MissingResourceTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(MissingResourceTest, LogsEachMissAndPlaysOnInEveryMode) {
    const DamageCase& c = GetParam();
    ResourceCopy resources(c.contents);
    for (const std::string& path : c.removed) {
        resources.remove(path);
    }
    for (const auto& [path, kept] : c.truncated) {
        resources.truncate(path, kept);
    }
    for (const auto& [path, bytes] : c.replaced) {
        resources.replace(path, bytes);
    }
    HarnessOptions options;
    options.resourceRoot = resources.root();
    options.start = false;
    options.offscreen = c.render;
    GameHarness harness(options);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioEngine::instance().setBackend(engine::createSdlMixerAudioBackend());
    harness.start();
    harness.stepSeconds(1);

    for (tagGameMode mode : {kGameModeClassic, kGameModeTime, kGameModeCrazy}) {
        WobbletCommon::restartGame(mode);
        harness.step();
        if (!c.playable) {
            harness.stepSeconds(0.5);
            EXPECT_TRUE(harness.find<WobbletMenu>() && !harness.find<WobbletScene>())
                << "mode " << mode << ": a game without wobblets did not go back to the menu";
        }
        reliability::InputStorm storm(harness, mode, 77);
        storm.run(kStormSecondsPerMode);
        storm.calm();
        EXPECT_TRUE(storm.figures().faults.empty())
            << "mode " << mode << ": " << storm.figures().faults.front();
        EXPECT_TRUE(!c.playable || storm.figures().gamesEntered > 0) << "mode " << mode;
    }
    for (const std::string& name : c.namesLogged) {
        EXPECT_TRUE(logMentions(harness, name)) << name << " is missing or damaged but no log line names it";
    }
    EXPECT_EQ(linesMentioning(harness, kCannotPlay), c.playable ? 0u : 1u);
    EXPECT_EQ(logMentions(harness, "Starting new round"), c.playable)
        << "a game that can play must start rounds";
    EXPECT_TRUE(reliability::screenAnswers(harness));
}

INSTANTIATE_TEST_SUITE_P(Damage, MissingResourceTest, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

} // namespace
