/*
 * Gives the screens their scene changes, time text, popup, cross and snow as static functions with
 * no state between calls. The visual ones follow one pattern: create a sprite, place it, add it to
 * a parent, then run a sequence of actions on it. The cross and the snowflakes end by removing
 * themselves, while the popup ends by handing its board to the caller's callback, which decides
 * what becomes of it.
 */
#include "WobbletCommon.h"

#include <array>
#include <ctime>

#include "WobbletAnimation.h"
#include "WobbletMenu.h"
#include "WobbletScene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

const char* const kFontName = "FrLt DFGirl.ttf";
constexpr std::size_t kTimeTextBytes = 128;

constexpr int kPopupZOrder = 999;
constexpr float kPopupDropSeconds = 0.3f;
constexpr float kPopupWobbleStepSeconds = 0.06f;
// The turns add up to 0, so the board comes to rest upright, having swung between 3 and -3
// degrees. The six steps take 0.36 s, which with the 0.3 s drop and the 0.84 s rest makes 1.5 s
// before the callback.
constexpr float kPopupWobbleDegrees[] = {3, -6, 6, -6, 6, -3};
constexpr float kPopupRestSeconds = 0.84f;

constexpr float kCrossRise = 60;
constexpr float kCrossFrameSeconds = 0.1f;
constexpr int kCrossFrames = 3;
constexpr int kLastScaledRound = 50;

constexpr int kSnowZOrder = 99;

} // namespace

void WobbletCommon::restartGame(tagGameMode mode) {
    engine::Director::instance().replaceScene(WobbletScene::sceneWithGameMode(mode));
}

void WobbletCommon::showMenu() {
    engine::Director::instance().replaceScene(WobbletMenu::scene());
}

std::string WobbletCommon::now(const char* format) {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, kTimeTextBytes> text{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // strftime gives 0 when the text does not fit; the buffer is then undefined, so nothing is kept.
    const std::size_t length = std::strftime(text.data(), text.size(), format, &local);
#pragma GCC diagnostic pop
    return std::string(text.data(), length);
}

engine::Sprite* WobbletCommon::showPopup(const std::string& text, int fontSize, engine::Layer* layer,
                                         std::function<void(engine::Node*)> onDone) {
    const engine::Size design = engine::Director::instance().winSize();
    engine::Ptr<engine::Sprite> board = engine::Sprite::create("common/common_board.png");
    const engine::Size boardSize = board->contentSize();
    // Half a board above the top edge puts the board just out of sight before it drops.
    board->setPosition(design.width / 2, design.height + boardSize.height / 2);
    layer->addChild(board, kPopupZOrder);

    engine::Ptr<engine::LabelTTF> label = engine::LabelTTF::create(text, kFontName, float(fontSize));
    label->setPosition(boardSize.width / 2, boardSize.height / 2);
    board->addChild(label);

    std::vector<engine::Ptr<engine::FiniteTimeAction>> steps;
    steps.push_back(engine::MoveTo::create(kPopupDropSeconds, {design.width * 0.5f, design.height * 0.5f}));
    for (float degrees : kPopupWobbleDegrees) {
        steps.push_back(engine::RotateBy::create(kPopupWobbleStepSeconds, degrees));
    }
    steps.push_back(engine::DelayTime::create(kPopupRestSeconds));
    steps.push_back(engine::CallFuncN::create(std::move(onDone)));
    board->runAction(engine::Sequence::create(std::move(steps)));
    return board;
}

// Shrinks by 0.01 s a round: 1.0 s at round 1, 0.51 s at round 50, then a constant 0.5 s, which
// keeps late rounds from reaching zero or below.
float WobbletCommon::crossDuration(int round) {
    return round > kLastScaledRound ? 0.5f : float((101 - round) / 100.0);
}

// One pass is 3 frames of 0.1 s, hence the 0.3. Round 1 fits 3 passes in its 1.0 s and round 50
// fits 1 in 0.51 s; rounding down keeps the flashing within the rise.
unsigned WobbletCommon::crossPasses(int round) {
    return round > kLastScaledRound ? 1u : unsigned(((101 - round) / 100.0) / 0.3);
}

void WobbletCommon::showCross(engine::Vec2 point, WobbletScene* scene) {
    engine::Ptr<engine::Sprite> cross = engine::Sprite::createWithSpriteFrameName("cross2_e1.png");
    cross->setPosition(point);
    scene->comboBatch->addChild(cross);

    const int round = scene->getIRound();
    engine::Ptr<engine::FiniteTimeAction> rise =
        engine::MoveBy::create(crossDuration(round), {0, kCrossRise});
    engine::Ptr<engine::FiniteTimeAction> flash = engine::Repeat::create(
        WobbletAnimation::animate("cross2_e%d.png", kCrossFrames, kCrossFrameSeconds, false),
        crossPasses(round));
    cross->runAction(
        engine::Sequence::create({engine::Spawn::create({rise, flash}), engine::RemoveSelf::create()}));
}

void WobbletCommon::initSnow(engine::Layer* layer) {
    const engine::Size design = engine::Director::instance().winSize();
    // On a 320-wide area x falls in 20 to 319, and y in 300 to 479. The area must be wider than
    // 20, or the modulo has no range.
    const std::uint32_t xRange = std::uint32_t(design.width - 20);
    const std::uint32_t flakes = 5 + engine::random32() % 5;
    for (std::uint32_t i = 0; i < flakes; ++i) {
        const std::uint32_t x = 20 + engine::random32() % xRange;
        const std::uint32_t y = 300 + engine::random32() % 180;
        engine::Ptr<engine::Sprite> flake = engine::Sprite::create("common/common_snow.png");
        flake->setPosition(float(x), float(y));
        layer->addChild(flake, kSnowZOrder);
        flake->runAction(snowAction(flake->position(), flake));
    }
}

engine::Ptr<engine::Action> WobbletCommon::snowAction(engine::Vec2 start, engine::Node*) {
    const float sign = (engine::random32() & 1u) ? -1.0f : 1.0f;
    const float drift = sign * float(20 + engine::random32() % 40);
    // The eight draws give 4.0 to 7.5, and the cut to int leaves 4, 5, 6 or 7 whole seconds, each
    // as likely as the others.
    const float seconds = float(int(4.0 + (engine::random32() & 7u) / 2.0));
    return engine::Sequence::create(
        {engine::MoveTo::create(seconds, {start.x - drift, 0}), engine::RemoveSelf::create()});
}
