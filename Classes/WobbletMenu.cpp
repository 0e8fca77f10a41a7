#include "WobbletMenu.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <tuple>
#include <utility>

#include "WobbletAnimation.h"
#include "WobbletHost.h"
#include "WobbletLanguage.h"
#include "WobbletOption.h"
#include "WobbletScene.h"
#include "WobbletTutorial.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

namespace {

const char* const kFontName = "FrLt DFGirl.ttf";
constexpr float kLabelFontSize = 20;
const char* const kClickSound = "sound/click.mp3";
const char* const kOpeningMusic = "sound/opening.mp3";
constexpr int kOptionPanelZOrder = 999;
constexpr int kModeLabelZOrder = 1;
// Where the labels of the more-games and rate-us buttons sit, in the button's own space.
constexpr engine::Vec2 kButtonLabelPosition{56, 34.5f};
constexpr int kFirstEyesTag = 1;
constexpr int kSecondEyesTag = 3;
// A blink's wait and frame time each come from one draw, in three steps.
constexpr std::size_t kBlinkSteps = 3;

float blinkWait(std::uint32_t draw) {
    return float(draw % kBlinkSteps) * 2 + 0.5f;
}

float blinkFrameTime(std::uint32_t draw) {
    return float(draw % kBlinkSteps) * 0.5f + 0.2f;
}

void click() {
    engine::AudioEngine::instance().playEffect(kClickSound);
}

engine::Ptr<engine::LabelTTF> makeLabel(const char* key) {
    return engine::LabelTTF::create(WobbletLanguage::sharedLanguage()->getText(key), kFontName,
                                    kLabelFontSize);
}

engine::Ptr<engine::MenuItemImage> makeButton(const char* normal, const char* pressed, engine::Vec2 position,
                                              std::function<void()> handler) {
    engine::Ptr<engine::MenuItemImage> button = engine::MenuItemImage::create(
        normal, pressed, [handler = std::move(handler)](engine::Node*) { handler(); });
    button->setPosition(position);
    return button;
}

engine::Ptr<engine::Action> forever(std::initializer_list<engine::Ptr<engine::FiniteTimeAction>> steps) {
    return engine::RepeatForever::create(engine::Sequence::create(steps));
}

} // namespace

engine::Ptr<engine::Scene> WobbletMenu::scene() {
    return wrapInScene(engine::make<WobbletMenu>());
}

// Built once and run again, so that the idle menu allocates nothing as it blinks. A blink re-arms from its
// own last step, while it still runs, so each choice comes twice; the parts are shared, since no two blinks
// of one eye ever run together.
struct WobbletMenu::EyeBlinks {
    using Choices = std::array<std::array<engine::Ptr<engine::Sequence>, kBlinkSteps>, kBlinkSteps>;
    engine::Node* eye = nullptr;
    std::array<Choices, 2> copies; // [copy][wait draw][frame draw]
};

WobbletMenu::~WobbletMenu() = default;

WobbletMenu::WobbletMenu() {
    const engine::Size design = engine::Director::instance().winSize();
    const engine::Vec2 centre(design.width / 2, design.height / 2);
    addBackgroundAndTitle(centre);
    engine::Ptr<engine::Menu> buttons = buildButtons(centre);
    addMascots(centre);
    buttons->setPosition(0, 0);
    addChild(buttons);
}

void WobbletMenu::addBackgroundAndTitle(engine::Vec2 centre) {
    engine::Ptr<engine::Sprite> background = engine::Sprite::create("menu/menu_background.png");
    background->setPosition(centre);
    addChild(background, -999);

    engine::Ptr<engine::Sprite> title = engine::Sprite::create("menu/menu_title.png");
    title->setPosition(centre.x, centre.y * 2 - title->contentSize().height / 2);
    addChild(title);
    title->runAction(forever({engine::MoveBy::create(1, {0, 5}), engine::MoveBy::create(1, {0, -5})}));
}

engine::Ptr<engine::Menu> WobbletMenu::buildButtons(engine::Vec2 centre) {
    engine::Ptr<engine::MenuItemImage> option =
        makeButton("common/common_option1.png", "common/common_option2.png",
                   centre + engine::Vec2(-120, -155), [this] { doOption(); });
    optionButton = option;
    engine::Ptr<engine::MenuItemImage> tutorial =
        makeButton("common/common_tutorial1.png", "common/common_tutorial2.png",
                   centre + engine::Vec2(-60, -155), [this] { doTutorial(); });
    engine::Ptr<engine::MenuItemImage> facebook =
        makeButton("common/common_facebook1.png", "common/common_facebook2.png",
                   centre + engine::Vec2(60, -155), [this] { doFacebook(); });
    engine::Ptr<engine::MenuItemImage> weibo =
        makeButton("common/common_weibo1.png", "common/common_weibo2.png", centre + engine::Vec2(120, -155),
                   [this] { doWeibo(); });

    engine::Ptr<engine::MenuItemImage> classic =
        makeButton("menu/menu_button1_1.png", "menu/menu_button1_2.png", centre + engine::Vec2(-105, 56),
                   [this] { doClassicMode(); });
    engine::log("item6 height %f", double(classic->position().y));
    engine::Ptr<engine::MenuItemImage> time =
        makeButton("menu/menu_button2_1.png", "menu/menu_button2_2.png", centre + engine::Vec2(0, 56),
                   [this] { doTimeMode(); });
    engine::Ptr<engine::MenuItemImage> crazy =
        makeButton("menu/menu_button3_1.png", "menu/menu_button3_2.png", centre + engine::Vec2(105, 56),
                   [this] { doCrazyMode(); });
    const std::pair<engine::MenuItemImage*, const char*> modeLabels[] = {
        {classic, "menu.classic.text"}, {time, "menu.time.text"}, {crazy, "menu.crazy.text"}};
    for (const auto& [button, key] : modeLabels) {
        engine::Ptr<engine::LabelTTF> label = makeLabel(key);
        label->setPosition(button->position());
        addChild(label, kModeLabelZOrder);
    }

    engine::Ptr<engine::MenuItemImage> moreGame =
        makeButton("menu/menu_button4_1.png", "menu/menu_button4_2.png", centre + engine::Vec2(-105, -70),
                   [this] { doMoreGame(); });
    engine::Ptr<engine::MenuItemImage> rateUs =
        makeButton("menu/menu_button4_1.png", "menu/menu_button4_2.png", centre + engine::Vec2(0, -70),
                   [this] { doRateUs(); });
    const std::pair<engine::MenuItemImage*, const char*> buttonLabels[] = {{moreGame, "menu.moregame.text"},
                                                                           {rateUs, "menu.rate.text"}};
    for (const auto& [button, key] : buttonLabels) {
        engine::Ptr<engine::LabelTTF> label = makeLabel(key);
        label->setPosition(kButtonLabelPosition);
        button->addChild(label);
    }

    return engine::Menu::create({option.get(), tutorial.get(), facebook.get(), weibo.get(), classic.get(),
                                 time.get(), crazy.get(), moreGame.get(), rateUs.get()});
}

void WobbletMenu::addMascots(engine::Vec2 centre) {
    engine::Ptr<engine::Sprite> hammer = engine::Sprite::create("menu/menu_hammer.png");
    hammer->setAnchorPoint({0.75f, 0.1f});
    hammer->setPosition(centre + engine::Vec2(-72, 133));
    addChild(hammer);
    hammer->runAction(forever({engine::RotateBy::create(0.5f, -20), engine::DelayTime::create(0.4f),
                               engine::RotateBy::create(0.5f, 20), engine::DelayTime::create(0.4f)}));

    engine::Ptr<engine::Sprite> pink = engine::Sprite::create("menu/menu_pink_wobblet.png");
    pink->setPosition(centre + engine::Vec2(-60, 120));
    addChild(pink);

    const std::pair<const char*, engine::Vec2> eyes[] = {{"wobblet_1_eye_e1.png", {97, -50}},
                                                         {"wobblet_3_eye_e1.png", {10, -50}}};
    const int eyeTags[] = {kFirstEyesTag, kSecondEyesTag};
    for (int i = 0; i < 2; ++i) {
        engine::Ptr<engine::Sprite> pair = engine::Sprite::createWithSpriteFrameName(eyes[i].first);
        pair->setPosition(centre + eyes[i].second);
        addChild(pair, 0, eyeTags[i]);
        blink_eye(pair);
    }

    const std::tuple<const char*, const char*, engine::Vec2> parts[] = {
        {"wobblet_5_l_e1.png", "wobblet_5_l_e%d.png", {-136, 114}},
        {"wobblet_5_r_e1.png", "wobblet_5_r_e%d.png", {-116, 114}}};
    for (const auto& [frame, format, offset] : parts) {
        engine::Ptr<engine::Sprite> part = engine::Sprite::createWithSpriteFrameName(frame);
        part->setPosition(centre + offset);
        addChild(part);
        part->runAction(engine::RepeatForever::create(WobbletAnimation::animate(format, 2, 0.2f)));
    }

    engine::Ptr<engine::Sprite> wobbletEyes = engine::Sprite::createWithSpriteFrameName("wobblet_5_eye.png");
    wobbletEyes->setPosition(centre + engine::Vec2(-126, 123));
    addChild(wobbletEyes);
}

WobbletMenu::EyeBlinks& WobbletMenu::blinksOf(engine::Node* eye) {
    for (EyeBlinks& blinks : eyeBlinks) {
        if (blinks.eye == eye) {
            return blinks;
        }
    }
    std::array<char, 128> format{};
    std::snprintf(format.data(), format.size(), "wobblet_%d_eye_e%%d.png", eye->tag());
    std::array<engine::Ptr<engine::DelayTime>, kBlinkSteps> waits;
    std::array<engine::Ptr<engine::Animate>, kBlinkSteps> frames;
    for (std::uint32_t step = 0; step < kBlinkSteps; ++step) {
        waits[step] = engine::DelayTime::create(blinkWait(step));
        frames[step] = WobbletAnimation::animate(format.data(), 2, blinkFrameTime(step), true);
    }
    const engine::Ptr<engine::CallFuncN> rearm =
        engine::CallFuncN::create([this](engine::Node* node) { blink_eye(node); });

    EyeBlinks& blinks = eyeBlinks.emplace_back();
    blinks.eye = eye;
    for (EyeBlinks::Choices& choices : blinks.copies) {
        for (std::size_t wait = 0; wait < kBlinkSteps; ++wait) {
            for (std::size_t frame = 0; frame < kBlinkSteps; ++frame) {
                choices[wait][frame] = engine::Sequence::create({waits[wait], frames[frame], rearm});
            }
        }
    }
    return blinks;
}

void WobbletMenu::blink_eye(engine::Node* node) {
    const std::uint32_t waitDraw = engine::random32();
    const std::uint32_t frameDraw = engine::random32();
    EyeBlinks& blinks = blinksOf(node);
    engine::Sequence* blink = blinks.copies[0][waitDraw % kBlinkSteps][frameDraw % kBlinkSteps];
    if (blink->target()) {
        blink = blinks.copies[1][waitDraw % kBlinkSteps][frameDraw % kBlinkSteps];
    }
    node->runAction(blink);
}

void WobbletMenu::onEnter() {
    WobbletRankLayer::onEnter();
    engine::AudioEngine::instance().playBackgroundMusic(kOpeningMusic, true);
}

void WobbletMenu::onExit() {
    engine::AudioEngine::instance().stopBackgroundMusic();
    WobbletRankLayer::onExit();
}

void WobbletMenu::doOption() {
    click();
    if (optionPanel) {
        removeChild(optionPanel, true);
        optionPanel = nullptr;
        return;
    }
    engine::Ptr<engine::Scene> panel = WobbletOption::scene(0, this);
    optionPanel = panel;
    addChild(panel, kOptionPanelZOrder);
}

void WobbletMenu::doTutorial() {
    engine::Director::instance().pushScene(WobbletTutorial::scene());
    click();
}

void WobbletMenu::doFacebook() {
    click();
    openLink(kFacebookUrl);
}

void WobbletMenu::doWeibo() {
    click();
    openLink(kWeiboUrl);
}

void WobbletMenu::doClassicMode() {
    startGame(kGameModeClassic);
}

void WobbletMenu::doTimeMode() {
    startGame(kGameModeTime);
}

void WobbletMenu::doCrazyMode() {
    startGame(kGameModeCrazy);
}

void WobbletMenu::doMoreGame() {
    click();
    openLink(kMoreGamesUrl);
}

void WobbletMenu::doRateUs() {
    click();
    openLink(kRateUsUrl);
}

void WobbletMenu::startGame(int mode) {
    engine::Director::instance().replaceScene(WobbletScene::sceneWithGameMode(tagGameMode(mode)));
    click();
}

void WobbletMenu::openLink(const char* url) {
    openURLJNI(url);
}
