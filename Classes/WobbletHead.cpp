/*
 * Runs one creature in its hole: it rises, stands and sinks, and can be tapped while it is up.
 * goesUpDown picks a kind and starts the motion; left alone it ends in noHit, which may cost a
 * heart, while a tap goes from touchBegan through resolveKind to runHitSink. Both paths finish in
 * ready, which hides the head for its next turn. A hit dummy is the exception: it can stay up for
 * more taps until dummyDown sinks it. Timers, hearts, combo and score live in the owning scene,
 * which the heads read and change.
 */
#include "WobbletHead.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "WobbletAnimation.h"
#include "WobbletCommon.h"
#include "WobbletScene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"

using engine::Ptr;
using engine::Vec2;

namespace {

constexpr int kLooks = 7;
constexpr int kCriticalChance = 3; // in 100
constexpr int kCriticalPerHit = 10;
constexpr int kMaxShown = 999;
constexpr float kMissGraceSeconds = 2.0f;
constexpr float kDummyZoom = 1.5f;
const Vec2 kRaised(0, WobbletHead::kRiseHeight);
const Vec2 kDisplayOffset(0, 100);

std::string lookFrameName(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

void playEffect(const char* sound) {
    engine::AudioEngine::instance().playEffect(sound);
}

engine::Sprite* addEffectSprite(engine::Node* scene, Ptr<engine::Sprite> sprite, Vec2 position) {
    sprite->setPosition(position);
    scene->addChild(sprite);
    return sprite;
}

// One star of the burst: its frame, its offset from the burst origin and its five steps.
struct StarPath {
    const char* frame;
    Vec2 offset;
    Vec2 steps[5];
};

const StarPath kStarPaths[6] = {
    {"star_2.png", {0, 0}, {{5, -5}, {-10, 10}, {-7.5f, -15}, {-7.5f, -15}, {-7.5f, -15}}},
    {"star_3.png", {8, 15}, {{5, -5}, {-5, 5}, {-5, -25}, {-5, -25}, {-5, -25}}},
    {"star_1.png", {23, 7}, {{5, -5}, {-5, 5}, {-15, -3}, {-10, -3}, {-5, -12}}},
    {"star_3.png", {38, 10}, {{5, -5}, {7.5f, 5}, {9, 10}, {9, -20}, {9, -20}}},
    {"star_2.png", {55, 12}, {{-2.5f, -5}, {10, 7.5f}, {9, -17.5f}, {9, -17.5f}, {9, -17.5f}}},
    {"star_1.png", {68, 0}, {{-2.5f, -5}, {10, 7.5f}, {9, -20}, {9, -20}, {9, -20}}},
};

} // namespace

// --- creation ---

Ptr<WobbletHead> WobbletHead::createHead(tagGameMode, WobbletScene* owner) {
    const int look = int(engine::random32() % kLooks) + 1;
    auto head = createWithSpriteFrameName(lookFrameName("wobblet_%d.png", look));
    if (head) {
        head->scene = owner;
        head->state = kStateHidden;
        head->kind = look;
        head->dummyHit = false;
    }
    return head;
}

// One loaded look is enough for true, so createHead, which draws its look at random, can still
// return null.
bool WobbletHead::anyLookLoaded() {
    for (int look = 1; look <= kLooks; ++look) {
        if (engine::SpriteFrameCache::instance().spriteFrameByName(lookFrameName("wobblet_%d.png", look))) {
            return true;
        }
    }
    return false;
}

Ptr<WobbletHead> WobbletHead::createWithSpriteFrameName(std::string_view frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (!frame) {
        engine::log("Invalid spriteFrameName: %.*s", int(frameName.size()), frameName.data());
    }
    return createWithSpriteFrame(frame);
}

Ptr<WobbletHead> WobbletHead::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    Ptr<WobbletHead> head(new WobbletHead());
    if (!head->initWithSpriteFrame(frame)) {
        return nullptr;
    }
    return head;
}

WobbletHead::~WobbletHead() = default;

// --- stage and touches ---

void WobbletHead::onEnter() {
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, 0, true);
    Sprite::onEnter();
}

void WobbletHead::onExit() {
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    Sprite::onExit();
}

void WobbletHead::touchMoved(engine::Touch*) {}
void WobbletHead::touchEnded(engine::Touch*) {}
void WobbletHead::touchCancelled(engine::Touch*) {}

// --- motion ---

double WobbletHead::roundFactor() const {
    return WobbletScene::roundFactor(scene->getIRound());
}

void WobbletHead::showFrame(const char* frameName) {
    setDisplayFrame(engine::SpriteFrameCache::instance().spriteFrameByName(frameName));
}

// The rise and sink are relative moves, so the position is set back to home here to keep small
// errors from adding up over many turns.
void WobbletHead::ready() {
    state = kStateHidden;
    setPosition(homePosition);
    setVisible(false);
}

// Draws -2 to -5 until one is allowed: ice is refused while iceTime is not 0, golden when the
// third heart is full or in time mode. The other two kinds are never refused, so the loop ends,
// and the allowed kinds stay equally likely.
int WobbletHead::drawSpecialKind() const {
    for (;;) {
        const int special = -2 - int(engine::random32() & 3);
        engine::log("special type %d", special);
        const bool refused =
            (special == kKindIce && scene->iceTime != 0) ||
            (special == kKindGolden && (scene->heartFull[2] || scene->gameMode == kGameModeTime));
        if (!refused) {
            return special;
        }
    }
}

// An ordinary head gets a look of 1 to 7 in kind and returns null; a bomb or special one returns
// the format of its two-frame animation, and goesUpDown tells them apart by that.
const char* WobbletHead::chooseKind(float spawnCode) {
    if (spawnCode >= 0) {
        kind = int(engine::random32() % kLooks) + 1;
        return nullptr;
    }
    kind = spawnCode == kSpawnBomb ? kKindBomb : drawSpecialKind();
    switch (kind) {
    case kKindBomb:
        return "wobblet_bomb_e%d.png";
    case kKindDummy:
        return "wobblet_dummy_e%d.png";
    case kKindIce:
        return "wobblet_ice_e%d.png";
    case kKindMultiplier:
        return "wobblet_multiplier_e%d.png";
    default:
        return "wobblet_golden_e%d.png";
    }
}

void WobbletHead::goesUpDown(float spawnCode) {
    setVisible(true);
    state = kStateUp;
    dummyHit = false;

    // A special kind's first image is frame 1 of its animation.
    const char* animationFormat = chooseKind(spawnCode);
    showFrame(lookFrameName(animationFormat ? animationFormat : "wobblet_%d.png", animationFormat ? 1 : kind)
                  .c_str());

    // An iceTime above 1 doubles the times below; at 1 or less a new rise already runs at normal
    // speed. With q = 1 the motion takes 0.68 + 0.18 + 0.68 = 1.54 s, or 3.08 s under ice.
    const double speed = scene->iceTime > 1.0f ? 2 : 1;
    const double q = roundFactor();
    const float rise = float(speed * 0.68 * q);
    const float stand = float(speed * 0.18 * q);
    const float sink = float(speed * 0.68 * q);
    Ptr<engine::FiniteTimeAction> motion = engine::Sequence::create(
        {engine::MoveBy::create(rise, kRaised), engine::DelayTime::create(stand),
         engine::MoveBy::create(sink, -kRaised), engine::CallFunc::create([this] { noHit(); })});
    if (animationFormat) {
        const float frameDelay = float(speed * 0.1 * q);
        const float total = rise + stand + sink;
        // Two frames make a pass, so 1.54 / 2 / 0.1 = 7.7 gives 7 passes. Rounding down keeps the
        // animation shorter than the motion, so it does not run on after noHit has hidden the
        // head.
        const auto passes = unsigned(double(total) / 2 / double(frameDelay));
        auto frames = WobbletAnimation::animate(animationFormat, 2, frameDelay, false);
        motion = engine::Spawn::create({motion, engine::Repeat::create(frames, passes)});
    }
    runAction(motion);
}

// Called as the motion's last step, so a tap that stops the actions prevents it. A bomb left alone
// is free, and so is any head during miss grace or dummy time. The timers are compared with
// exactly 0, so whatever counts them down must stop there.
void WobbletHead::noHit() {
    const bool costsHeart = scene->gameMode != kGameModeTime && kind != kKindBomb &&
                            scene->missGraceTime == 0 && scene->dummyTime == 0;
    if (costsHeart) {
        scene->loseHeart();
    }
    ready();
}

void WobbletHead::runHitSink() {
    // A tap may come in mid-rise; starting from full height makes the sink of -kRaised end at
    // home.
    setPosition(homePosition + kRaised);
    const double q = roundFactor();
    const float shakeStep = float(0.068 * q);
    // The shake goes first so that it has settled when the sink starts from where it leaves the creature.
    auto shake = engine::Sequence::create(
        {engine::MoveBy::create(shakeStep, Vec2(5, 0)), engine::MoveBy::create(shakeStep, Vec2(-10, 0)),
         engine::MoveBy::create(shakeStep, Vec2(10, 0)), engine::MoveBy::create(shakeStep, Vec2(-5, 0))});
    auto sinkBack = engine::Sequence::create(
        {engine::DelayTime::create(float(0.272 * q)), engine::MoveBy::create(float(0.68 * q), -kRaised)});
    runAction(engine::Sequence::create(
        {engine::Spawn::create({shake, sinkBack}), engine::CallFunc::create([this] { ready(); })}));
}

void WobbletHead::dummyDown() {
    stopAllActions();
    setPosition(homePosition + kRaised);
    showFrame("wobblet_dummy_v1.png");
    runHitSink();
    // For these 2 seconds noHit takes no heart, so heads that sink untapped right after the dummy
    // cost nothing.
    scene->missGraceTime = kMissGraceSeconds;
}

void WobbletHead::starEffect() {
    // The burst starts from home, not from the current position, so it looks the same at any point
    // of the rise. The cast below drops the fraction: a height of 61 gives 98.5, used as 98.
    const float x0 = homePosition.x - 38;
    const float y0 = homePosition.y + float(int(contentSize().height * 0.5f + 68));
    const float stepTime = float(0.68 / 8 * roundFactor());
    for (const StarPath& path : kStarPaths) {
        std::vector<Ptr<engine::FiniteTimeAction>> steps;
        for (Vec2 step : path.steps) {
            steps.push_back(engine::MoveBy::create(stepTime, step));
        }
        steps.push_back(engine::RemoveSelf::create(true));
        auto* star = addEffectSprite(scene, engine::Sprite::createWithSpriteFrameName(path.frame),
                                     Vec2(x0, y0) + path.offset);
        star->runAction(engine::Sequence::create(std::move(steps)));
    }
}

// --- hits ---

bool WobbletHead::takesTaps() const {
    // While dummy time runs, only the dummy that was already hit takes taps; the other heads are
    // closed even if their state is up.
    return state == kStateUp && scene->inPlay() &&
           (!(scene->dummyTime > 0) || (kind == kKindDummy && dummyHit));
}

bool WobbletHead::claims(engine::Touch* touch) const {
    // boundingBox is in the parent's coordinates, so the touch is brought there first; this also
    // keeps hits right while zoomOnDummy has the scene scaled and moved.
    const Vec2 point = parent()->convertToNodeSpace(touch->location());
    return boundingBox().containsPoint(point) && takesTaps();
}

bool WobbletHead::touchBegan(engine::Touch* touch) {
    if (!claims(touch)) {
        return false;
    }
    stopAllActions();
    // Must come before resolveKind, because hitDummy may set the state back to up; the other way
    // round the dummy would take no second tap.
    state = kStateHit;
    resolveKind();
    // A dummy stays up and is not counted here; dummyDown starts its sink later.
    if (kind != kKindDummy) {
        runHitSink();
        ++scene->poppedCount;
    }
    starEffect();
    const Vec2 displayAt = homePosition + kDisplayOffset;
    // The combo is updated before awardHit, whose bonus is computed from comboCount.
    scene->updateCombo(displayAt);
    if (kind != kKindBomb) {
        awardHit();
    }
    if (scene->comboCount > 2) {
        scene->comboDisplay->show(displayAt, std::min(scene->comboCount, kMaxShown));
        playEffect("sound/critical.mp3");
    }
    playEffect("sound/hit.mp3");
    return true;
}

void WobbletHead::resolveKind() {
    switch (kind) {
    case kKindBomb:
        explodeBomb();
        break;
    case kKindGolden:
        flyGoldenStars();
        showFrame("wobblet_goldenv.png");
        playEffect("sound/golden_effect.mp3");
        break;
    case kKindDummy:
        hitDummy();
        break;
    case kKindIce:
        showFrame("wobblet_icev.png");
        scene->turnOnIce();
        break;
    case kKindMultiplier:
        showFrame("wobblet_multiplierv.png");
        scene->turnOnMultiplier();
        break;
    default:
        showFrame(lookFrameName("wobblet_%dv.png", kind).c_str());
        break;
    }
}

void WobbletHead::awardHit() {
    const Vec2 displayAt = homePosition + kDisplayOffset;
    if (scene->multiplierTime > 0) {
        WobbletCommon::showCross(displayAt, scene);
    }
    const int roll = int(engine::random32() % 100) + 1;
    // The roll is 1 to 100, so about 3 in 100 hits are critical. A combo of 12 then scores 120,
    // and from 100 on the bonus is held at 999. A dummy, which can be tapped many times, scores 1
    // per hit.
    if (roll <= kCriticalChance && kind != kKindDummy) {
        const int bonus = std::min(scene->comboCount * kCriticalPerHit, kMaxShown);
        scene->criticalDisplay->show(displayAt, bonus);
        playEffect("sound/critical.mp3");
        scene->addScore(bonus);
    } else {
        scene->addScore(1);
    }
}

void WobbletHead::explodeBomb() {
    // The call names engine::Sprite because the bare name would pick this class's own factory and
    // make another tappable head. As a child of the scene the explosion plays its 6 x 0.2 = 1.2 s
    // whatever the head does.
    auto* explosion = addEffectSprite(scene, engine::Sprite::createWithSpriteFrameName("wobblet_bomb_v1.png"),
                                      homePosition + Vec2(0, 60));
    explosion->runAction(engine::Sequence::create(
        {WobbletAnimation::animate("wobblet_bomb_v%d.png", 6, 0.2f), engine::RemoveSelf::create(true)}));
    for (int i = 0; i < 3; ++i) {
        scene->loseHeart();
    }
    showFrame("wobblet_bombv.png");
    playEffect("sound/bomb.mp3");
}

void WobbletHead::flyGoldenStars() {
    const double q = roundFactor();
    // The side stars take 0.5 q to reach the middle star, which waits that long and then flies 0.5
    // q to the heart, so getHeart runs about q seconds after the tap. Without a heart icon the
    // star only spins in place.
    const float half = float(0.5 * q);
    const Vec2 middleStart = homePosition + Vec2(0, 60);
    const Vec2 heart = scene->heartIcons[0] ? scene->heartIcons[0]->position() : middleStart;

    // Added left, middle, right: the order settles which star is drawn over which.
    auto* left = addEffectSprite(scene, engine::Sprite::create("common/common_golden_star1.png"),
                                 homePosition + Vec2(-30, 40));
    auto* middle =
        addEffectSprite(scene, engine::Sprite::create("common/common_golden_star2.png"), middleStart);
    auto* right = addEffectSprite(scene, engine::Sprite::create("common/common_golden_star3.png"),
                                  homePosition + Vec2(30, 40));
    for (auto* side : {left, right}) {
        side->runAction(
            engine::Sequence::create({engine::Spawn::create({engine::RotateBy::create(half, 720),
                                                             engine::MoveTo::create(half, middleStart)}),
                                      engine::RemoveSelf::create(true)}));
    }
    WobbletScene* owner = scene;
    middle->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::RotateBy::create(float(1.0 * q), 720),
                                engine::Sequence::create(
                                    {engine::DelayTime::create(half), engine::MoveTo::create(half, heart)})}),
         engine::CallFunc::create([owner] { owner->getHeart(); }), engine::RemoveSelf::create(true)}));
}

void WobbletHead::freezeOtherHeads() {
    auto& actions = engine::Director::instance().actionManager();
    for (int column = 0; column < WobbletScene::kColumns; ++column) {
        for (int row = 0; row < WobbletScene::kRows; ++row) {
            WobbletHead* other = scene->headElement(column, row);
            // Heads are told apart by tag, so each needs its own; one sharing this head's tag
            // would go on moving.
            if (other && other->tag() != tag()) {
                actions.pauseTarget(other);
            }
        }
    }
}

void WobbletHead::zoomOnDummy() {
    scene->setScale(scene->scale() * kDummyZoom);
    scene->turnOnDummy();
    scene->zoomedDummy = this;
    const engine::Size design = engine::Director::instance().winSize();
    const Vec2 at = position();
    const engine::Size size = contentSize();
    // A head at x = 100 and 80 wide on a 320-wide area gives (160 - 100 - 40) x 1.5 = 30. The
    // offset is worked out in unscaled units, then multiplied because distances in the scene grow
    // with the zoom.
    scene->setPosition((design.width / 2 - at.x - size.width / 2) * kDummyZoom,
                       (design.height / 2 - at.y - size.height / 2) * kDummyZoom);
    engine::log("position %f %f", double(scene->position().x), double(scene->position().y));
}

void WobbletHead::hitDummy() {
    showFrame("wobblet_dummy_v1.png");
    freezeOtherHeads();
    // Only the first hit zooms, since a second pass would scale again, to 1.5 x 1.5 = 2.25.
    // dummyHit must therefore be set after this test.
    if (scene->dummyTime == 0 && !dummyHit) {
        zoomOnDummy();
    }
    dummyHit = true;
    if (scene->dummyTime > 0) {
        // Puts back the up state that touchBegan just replaced, so the dummy can be tapped again
        // while its time runs.
        state = kStateUp;
    }
    setPosition(homePosition + kRaised);
    starEffect();
    runAction(WobbletAnimation::animate("wobblet_dummy_v%d.png", 2, 0.1f, true));
}
