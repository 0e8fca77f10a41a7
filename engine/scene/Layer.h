#pragma once
// A full-screen node that can take input. With touch enabled it registers itself as a standard (all
// touches, never claiming) delegate while on the stage; override registerWithTouchDispatcher() to register
// as a targeted one instead. With keypad enabled it receives the device back key while on the stage.
// Like a scene it ignores its anchor and has the design size.
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node, public StandardTouchDelegate, public KeypadDelegate {
public:
    static Ptr<Layer> create();

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setKeypadEnabled(bool enabled);

    void onEnter() override;
    void onExit() override;

    // Standard delegate: all four default to doing nothing.
    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void touchesCancelled(const std::vector<Touch*>& touches) override;
    // Keypad delegate.
    void keyBackClicked() override;
    void keyMenuClicked() override;

protected:
    Layer();
    virtual void registerWithTouchDispatcher();

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

} // namespace engine
