/*
 * Builds the static part of the results panel in the constructor, then lets four one-shot timers
 * fill in the figures. Each timer calls one setter, which plays the reveal sound and adds a label;
 * the three rows share revealValue, while the best score makes its own centred label. The figures
 * are stored in fields at construction because the setters read them only later. Both buttons stop
 * the music and click before WobbletCommon moves on to the menu or to a new game in the stored
 * mode.
 */
#include "WobbletSummary.h"

#include <array>
#include <cstdio>
#include <string>

#include "WobbletCommon.h"
#include "WobbletHost.h"
#include "WobbletLanguage.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

namespace {

const char* const kFontName = "FrLt DFGirl.ttf";
constexpr float kFontSize = 20;
const char* const kClickSound = "sound/click.mp3";
const char* const kRevealSound = "sound/statistics.mp3";
const char* const kAdPlacement = "gamegift";
constexpr engine::Color3 kScoreTitleColour{255, 156, 0};
// Row heights above the screen centre: score, popped count, time.
constexpr float kScoreRowY = 75;
// Rows stand 30 apart. A row's title and its value are built at different times from the same
// constant, which keeps them on one line.
constexpr float kPopRowY = 45;
constexpr float kTimeRowY = 15;
// The best score, centred in the open space under the three rows.
constexpr float kBestLineY = -30;
constexpr float kNewBestPop = 1.2f;
// Titles start at this offset from the centre and values end at kValueX, so a row spans 240 units
// evenly about the middle.
constexpr float kTitleX = -120;
constexpr float kValueX = 120;

engine::Vec2 screenCentre() {
    const engine::Size design = engine::Director::instance().winSize();
    return {design.width / 2, design.height / 2};
}

void leaveWithClick() {
    engine::AudioEngine::instance().stopBackgroundMusic();
    engine::AudioEngine::instance().playEffect(kClickSound);
}

} // namespace

engine::Ptr<engine::Scene> WobbletSummary::scene(tagGameMode gameMode, int score, int elapsedSeconds,
                                                 int poppedCount, int bestScore, bool newBest) {
    return wrapInScene(
        engine::make<WobbletSummary>(gameMode, score, elapsedSeconds, poppedCount, bestScore, newBest));
}

// The parameters hide the fields of the same names inside this body. The timers capture only
// `this`, so the values they show come from the fields set in the initialiser list.
WobbletSummary::WobbletSummary(tagGameMode gameMode, int score, int elapsedSeconds, int poppedCount,
                               int bestScore, bool newBest)
    : gameMode(gameMode), score(score), elapsedSeconds(elapsedSeconds), poppedCount(poppedCount),
      bestScore(bestScore), newBest(newBest) {
    showFullAds(kAdPlacement);
    buildLayout();
    // The delays run from now, not from one another: 1.0, 1.5, 2.0 and 2.5 seconds give a reveal
    // every half second, from the top row down. Changing one delay alone changes the order or the
    // rhythm.
    scheduleOnce(
        "setScore", [this](float) { setScore(); }, 1.0f);
    scheduleOnce(
        "setPop", [this](float) { setPop(); }, 1.5f);
    scheduleOnce(
        "setElapsedTime", [this](float) { setElapsedTime(); }, 2.0f);
    scheduleOnce(
        "setBest", [this](float) { setBest(); }, 2.5f);
}

void WobbletSummary::buildLayout() {
    const engine::Vec2 centre = screenCentre();
    engine::Ptr<engine::Sprite> background = engine::Sprite::create("summary/summary_background.png");
    background->setPosition(centre);
    // The low order keeps the picture behind the buttons and labels, which are all added at 0.
    addChild(background, -99);
    coverScreenBeneath(background);

    engine::Ptr<engine::MenuItemImage> home = engine::MenuItemImage::create(
        "summary/summary_home1.png", "summary/summary_home2.png", [this](engine::Node*) { doMenu(); });
    home->setPosition(centre + engine::Vec2(-90, -110));
    engine::Ptr<engine::MenuItemImage> restart =
        engine::MenuItemImage::create("summary/summary_restart1.png", "summary/summary_restart2.png",
                                      [this](engine::Node*) { doRestart(); });
    restart->setPosition(centre + engine::Vec2(-30, -111));
    engine::Ptr<engine::Menu> buttons = engine::Menu::create({home.get(), restart.get()});
    // The items are already placed from the screen centre, so the menu stays at the origin; any
    // other position would shift both buttons.
    buttons->setPosition(0, 0);
    addChild(buttons, 0);

    const std::pair<const char*, float> rows[] = {
        {"summary.text.1", kScoreRowY}, {"summary.text.2", kPopRowY}, {"summary.text.3", kTimeRowY}};
    for (const auto& [key, rowY] : rows) {
        engine::Ptr<engine::LabelTTF> title =
            engine::LabelTTF::create(WobbletLanguage::sharedLanguage()->getText(key), kFontName, kFontSize);
        // The anchor is the middle of the left edge, so titles of different lengths in any
        // language begin at the same x.
        title->setAnchorPoint({0, 0.5f});
        title->setPosition(centre + engine::Vec2(kTitleX, rowY));
        // Exact comparison of floats works here because rowY is an unchanged copy of the constant.
        // A computed row height could miss the match and lose the colour.
        if (rowY == kScoreRowY) {
            title->setColor(kScoreTitleColour);
        }
        addChild(title, 0);
    }
}

// The format must hold exactly one conversion for an int, since the compiler's check is switched
// off around the call. With "%ds" and 42 the label reads "42s". The longest int takes 11
// characters, so the 32-byte buffer leaves room for a short suffix; longer text would be cut.
void WobbletSummary::revealValue(const char* format, int value, float rowY) {
    engine::AudioEngine::instance().playEffect(kRevealSound);
    std::array<char, 32> text{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text.data(), text.size(), format, value);
#pragma GCC diagnostic pop
    engine::Ptr<engine::LabelTTF> label = engine::LabelTTF::create(text.data(), kFontName, kFontSize);
    // Anchored at its right edge, a value grows to the left, so the last characters of the three
    // rows line up.
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(screenCentre() + engine::Vec2(kValueX, rowY));
    addChild(label, 0);
}

void WobbletSummary::setScore() {
    revealValue("%d", score, kScoreRowY);
}

void WobbletSummary::setPop() {
    revealValue("%d", poppedCount, kPopRowY);
}

void WobbletSummary::setElapsedTime() {
    revealValue("%ds", elapsedSeconds, kTimeRowY);
}

// "Best 347", or in the score's colour and with a pop, "New best! 347".
void WobbletSummary::setBest() {
    engine::AudioEngine::instance().playEffect(kRevealSound);
    const std::string title =
        WobbletLanguage::sharedLanguage()->getText(newBest ? "summary.newbest.text" : "summary.best.text");
    engine::Ptr<engine::LabelTTF> label =
        engine::LabelTTF::create(title + " " + std::to_string(bestScore), kFontName, kFontSize);
    label->setPosition(screenCentre() + engine::Vec2(0, kBestLineY));
    addChild(label, 0);
    if (newBest) {
        label->setColor(kScoreTitleColour);
        // The label swells to 1.2 and returns to 1.0 over 0.4 seconds in all; without the second
        // step it would stay enlarged.
        label->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.2f, kNewBestPop), engine::ScaleTo::create(0.2f, 1.0f)}));
    }
}

void WobbletSummary::doMenu() {
    leaveWithClick();
    WobbletCommon::showMenu();
}

void WobbletSummary::doRestart() {
    leaveWithClick();
    WobbletCommon::restartGame(gameMode);
}
