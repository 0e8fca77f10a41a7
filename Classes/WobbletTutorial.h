#pragma once
// Seven pages of pictures with two lines of text; next turns the page, back pops the tutorial off the
// scene stack. Owned by its wrapper scene (scene()); callers push that scene over the screen to return to.
#include <cstdint>

#include "WobbletRankLayer.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemImage;
class Sprite;
} // namespace engine

class WobbletTutorial : public WobbletRankLayer {
public:
    static constexpr int kPageCount = 7;

    static engine::Ptr<engine::Scene> scene();

    WobbletTutorial();

    void doBack();
    void doNext();

    std::int32_t page = 1;
    engine::Sprite* pageSprite = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::LabelTTF* textLine1 = nullptr;
    engine::LabelTTF* textLine2 = nullptr;

private:
    void showPage();
};
