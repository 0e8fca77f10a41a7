#pragma once
// Offers touches to delegates.
//
// Targeted delegates are kept in ascending priority (a lower number is asked first); a new delegate goes
// before the existing ones of equal priority, so at equal priority the last registered is asked first.
// When a touch begins each targeted delegate in order gets touchBegan; one that returns true claims the
// touch (its moved/ended/cancelled calls follow) and, if it swallows, no later delegate sees it. Standard
// delegates then get every touch that was not swallowed. Registration changes made during a dispatch take
// effect after it (a removed delegate still gets the rest of that dispatch). A delegate that is also a Ref
// is retained while registered, so a call-back may remove the node it belongs to; one that is not a Ref
// must not be deleted during a dispatch. removeDelegate takes the delegate pointer or the whole object.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    // Return true to claim the touch.
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    virtual void touchCancelled(Touch*) {}
};

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const std::vector<Touch*>&) {}
    virtual void touchesMoved(const std::vector<Touch*>&) {}
    virtual void touchesEnded(const std::vector<Touch*>&) {}
    virtual void touchesCancelled(const std::vector<Touch*>&) {}
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    // Removes either kind; a claimed touch of a removed delegate gets no further calls.
    void removeDelegate(const void* delegate);
    void removeAllDelegates();
    bool isRegistered(const void* delegate) const;

    // Entry for the GLView: touches already converted to design units.
    void dispatch(TouchPhase phase, const std::vector<Touch*>& touches);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
