#pragma once
// Helpers every screen shares: the two scene switches, the time stamp text, the message popup, the "x2"
// cross of the multiplier state and the snow of the ice state. Stateless: what they build is handed to the
// node tree, which owns it. Callers must call them on the main thread with a running director.
#include <functional>
#include <string>

#include "WobbletGameMode.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Action;
class Layer;
} // namespace engine

class WobbletScene;

class WobbletCommon {
public:
    // A member function that takes the popup's board when the popup is done.
    template <class T>
    using PopupSelector = void (T::*)(engine::Node*);

    static void restartGame(tagGameMode mode);
    static void showMenu();
    // Local time through strftime; at most 127 characters.
    static std::string now(const char* format);

    // Drops a board with the text onto the centre of layer; 1.5 s later calls (target->*selector)(board),
    // or (board->*selector)(board) when target is null
    // (and the board is a T). Returns the board, a child of layer at z 999.
    template <class T>
    static engine::Sprite* showPopup(const std::string& text, int fontSize, engine::Layer* layer, T* target,
                                     PopupSelector<T> selector) {
        return showPopup(text, fontSize, layer, [target, selector](engine::Node* board) {
            T* receiver = target ? target : dynamic_cast<T*>(board);
            if (receiver) {
                (receiver->*selector)(board);
            }
        });
    }
    static engine::Sprite* showPopup(const std::string& text, int fontSize, engine::Layer* layer,
                                     std::function<void(engine::Node*)> onDone);

    static void showCross(engine::Vec2 point, WobbletScene* scene);
    static void initSnow(engine::Layer* layer);
    static engine::Ptr<engine::Action> snowAction(engine::Vec2 start, engine::Node* node);

    // Seconds the cross takes to rise at a round, and how many passes its animation plays meanwhile.
    static float crossDuration(int round);
    static unsigned crossPasses(int round);
};
