/*
 * Draws a counter from three digit sprites and a word sprite that are created once and reused by
 * each show. show compares the new number with the last one, kept in value, digit by digit to
 * decide which digits pop and which just hold. It first stops running actions, then sets frames
 * and positions, then starts the new actions, so a call may interrupt an earlier one at any
 * moment.
 */
#include "WobbletCombo.h"

#include <cstdio>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using engine::Vec2;

namespace {

constexpr int kHundreds = 0;
constexpr int kTens = 1;
constexpr int kUnits = 2;
constexpr float kRaise = 30;
constexpr float kPopScale = 1.3f;
// Where the word starts from the point: after three digits, or after one or two.
constexpr float kWordAfterThreeDigits = 7;
// Both offsets leave 7 units between the units digit and the word, since that digit stands at x in
// a three-digit number and at x - 10 otherwise.
constexpr float kWordAfterTwoDigits = -3;

engine::SpriteFrame* digitFrame(int digit) {
    char name[32];
    std::snprintf(name, sizeof name, "combo_%d.png", digit);
    return engine::SpriteFrameCache::instance().spriteFrameByName(name);
}

engine::Ptr<engine::FiniteTimeAction> holdAction() {
    return engine::Sequence::create({engine::DelayTime::create(0.75f), engine::FadeOut::create(0.5f)});
}

// Lasts 0.25 + 0 + 0.5 + 0.5 = 1.25 s, the same as holdAction's 0.75 + 0.5, so popping and holding
// digits vanish together.
engine::Ptr<engine::FiniteTimeAction> popAction() {
    return engine::Sequence::create({engine::ScaleTo::create(0.25f, kPopScale),
                                     engine::ScaleTo::create(0, 1.0f), engine::DelayTime::create(0.5f),
                                     engine::FadeOut::create(0.5f)});
}

void showAt(engine::Sprite* sprite, Vec2 position) {
    sprite->setVisible(true);
    // Full opacity must be restored, because a finished fade-out leaves the sprite at 0.
    sprite->setOpacity(255);
    sprite->setPosition(position);
}

} // namespace

WobbletCombo::WobbletCombo(engine::SpriteBatchNode* comboBatch, bool isCombo) : batch(comboBatch) {
    for (auto*& digit : digitSprites) {
        auto sprite = engine::Sprite::createWithSpriteFrameName("combo_0.png");
        sprite->setVisible(false);
        batch->addChild(sprite);
        digit = sprite;
    }
    auto word = engine::Sprite::createWithSpriteFrameName(isCombo ? "game_combo.png" : "game_critical.png");
    word->setAnchorPoint(Vec2(0, 0.5f));
    word->setVisible(false);
    batch->addChild(word);
    labelSprite = word;
}

float WobbletCombo::keptInside(float x, bool threeDigits) const {
    // The word grows to the right as it pops: at its largest it must still end inside the design area.
    const float wordX = x + (threeDigits ? kWordAfterThreeDigits : kWordAfterTwoDigits);
    // With a word 100 wide, x = 200 and three digits on a 320-wide area, the word starts at 207
    // and ends at 207 + 130 = 337, so x moves back by 17 to 183.
    const float wordEnd = wordX + labelSprite->contentSize().width * kPopScale;
    const float overflow = wordEnd - engine::Director::instance().winSize().width;
    return overflow > 0 ? x - overflow : x;
}

void WobbletCombo::show(Vec2 p, int n) {
    // A pop cut short leaves its sprite enlarged; a digit that now only holds would stay so.
    for (engine::Sprite* sprite :
         {digitSprites[kHundreds], digitSprites[kTens], digitSprites[kUnits], labelSprite}) {
        sprite->stopAllActions();
        sprite->setScale(1.0f);
    }

    // Read before value is overwritten. Going from 95 to 102 changes hundreds and tens, so all
    // three digits pop; from 12 to 13 the tens digit only holds.
    const int previousHundreds = value / 100;
    const int previousTens = (value % 100) / 10;
    value = n;
    const int hundreds = n / 100;
    const int tens = (n % 100) / 10;
    const int units = n % 10;

    digitSprites[kHundreds]->setDisplayFrame(digitFrame(hundreds));
    digitSprites[kTens]->setDisplayFrame(digitFrame(tens));
    digitSprites[kUnits]->setDisplayFrame(digitFrame(units));
    // A shorter number must not leave digits of a longer one on screen. The units digit needs no
    // hiding, as each branch below shows it.
    digitSprites[kHundreds]->setVisible(false);
    digitSprites[kTens]->setVisible(false);

    const float x = keptInside(p.x, hundreds != 0);
    const float y = p.y + kRaise;
    if (hundreds != 0) {
        showAt(digitSprites[kHundreds], Vec2(x - 20, y));
        showAt(digitSprites[kTens], Vec2(x - 10, y));
        showAt(digitSprites[kUnits], Vec2(x, y));
        showAt(labelSprite, Vec2(x + kWordAfterThreeDigits, y));
    } else if (tens != 0) {
        showAt(digitSprites[kTens], Vec2(x - 20, y));
        showAt(digitSprites[kUnits], Vec2(x - 10, y));
        showAt(labelSprite, Vec2(x + kWordAfterTwoDigits, y));
    } else {
        showAt(digitSprites[kUnits], Vec2(x - 10, y));
        showAt(labelSprite, Vec2(x + kWordAfterTwoDigits, y));
    }

    digitSprites[kHundreds]->runAction(hundreds != previousHundreds ? popAction() : holdAction());
    digitSprites[kTens]->runAction(tens != previousTens ? popAction() : holdAction());
    digitSprites[kUnits]->runAction(popAction());
    labelSprite->runAction(popAction());
}
