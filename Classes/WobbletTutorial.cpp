/*
 * Shows the tutorial one page at a time, with `page` as the state that selects the picture and
 * both text lines. The constructor builds the whole screen for the starting page. After that the
 * next button advances `page`, swaps the picture sprite and rewrites the two existing labels,
 * while the back button leaves the scene from any page.
 */
#include "WobbletTutorial.h"

#include <array>
#include <cstdio>

#include "WobbletLanguage.h"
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
// The background shares this order with the page picture, so only the order of adding separates
// them: the constructor adds the background before it calls showPage.
constexpr int kPictureZOrder = -98;
constexpr int kButtonMenuZOrder = 99;
constexpr float kPictureRise = 65;
constexpr float kTextX = 160;

// Puts the page number into a pattern: page 2 turns "tutorial/tutorial_%d.png" into
// "tutorial/tutorial_2.png". The pattern needs exactly one int conversion, and results beyond 63
// characters are cut.
std::string formatted(const char* format, int page) {
    std::array<char, 64> text{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text.data(), text.size(), format, page);
#pragma GCC diagnostic pop
    return text.data();
}

// Works in two steps: the pattern first becomes a key such as "tutorial.text.2.1", then the
// language table gives the text for it.
std::string pageText(const char* format, int page) {
    return WobbletLanguage::sharedLanguage()->getText(formatted(format, page));
}

} // namespace

engine::Ptr<engine::Scene> WobbletTutorial::scene() {
    return wrapInScene(engine::make<WobbletTutorial>());
}

WobbletTutorial::WobbletTutorial() {
    const engine::Size design = engine::Director::instance().winSize();
    const engine::Vec2 centre(design.width / 2, design.height / 2);

    engine::Ptr<engine::Sprite> background = engine::Sprite::create("tutorial/tutorial_background.png");
    background->setPosition(centre);
    addChild(background, kPictureZOrder);
    showPage();

    engine::Ptr<engine::MenuItemImage> back = engine::MenuItemImage::create(
        "tutorial/tutorial_back1.png", "tutorial/tutorial_back2.png", [this](engine::Node*) { doBack(); });
    back->setPosition(centre + engine::Vec2(-110, -152));
    engine::Ptr<engine::MenuItemImage> next = engine::MenuItemImage::create(
        "tutorial/tutorial_next1.png", "tutorial/tutorial_next2.png", [this](engine::Node*) { doNext(); });
    next->setPosition(centre + engine::Vec2(110, -152));
    nextButton = next;
    engine::Ptr<engine::Menu> buttons = engine::Menu::create({back.get(), next.get()});
    buttons->setPosition(0, 0);
    addChild(buttons, kButtonMenuZOrder);
    buttonMenu = buttons;

    engine::Ptr<engine::LabelTTF> line1 =
        engine::LabelTTF::create(pageText("tutorial.text.%d.1", page), kFontName, kFontSize);
    line1->setPosition(kTextX, centre.y - 60);
    addChild(line1, 0);
    textLine1 = line1;
    engine::Ptr<engine::LabelTTF> line2 =
        engine::LabelTTF::create(pageText("tutorial.text.%d.2", page), kFontName, kFontSize);
    line2->setPosition(kTextX, centre.y - 90);
    addChild(line2, 0);
    textLine2 = line2;
}

// Adds the picture for the current `page` and overwrites pageSprite without removing the old one,
// so a caller changing pages must remove that first.
void WobbletTutorial::showPage() {
    const engine::Size design = engine::Director::instance().winSize();
    engine::Ptr<engine::Sprite> picture = engine::Sprite::create(formatted("tutorial/tutorial_%d.png", page));
    picture->setPosition(design.width / 2, design.height / 2 + kPictureRise);
    addChild(picture, kPictureZOrder);
    pageSprite = picture;
}

void WobbletTutorial::doBack() {
    engine::AudioEngine::instance().playEffect(kClickSound);
    // Popping returns to the scene beneath, so the tutorial has to be pushed on top of another
    // scene.
    engine::Director::instance().popScene();
}

void WobbletTutorial::doNext() {
    // On the last page this returns before anything changes, even the sound. If there were 5
    // pages, page 4 would still advance to 5, and a call at 5 would stop here.
    if (page > kPageCount - 1) {
        return;
    }
    // This comes first because showPage and both text lookups read `page`.
    ++page;
    removeChild(pageSprite, true);
    showPage();
    textLine1->setString(pageText("tutorial.text.%d.1", page));
    textLine2->setString(pageText("tutorial.text.%d.2", page));
    engine::AudioEngine::instance().playEffect(kClickSound);
    // Reaching the last page hides the next button, leaving back as the only way on.
    if (page == kPageCount) {
        nextButton->setVisible(false);
    }
}
