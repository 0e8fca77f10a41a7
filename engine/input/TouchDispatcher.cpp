#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {

struct TouchDispatcher::Impl {
    struct Handler {
        TargetedTouchDelegate* targeted = nullptr;
        StandardTouchDelegate* standard = nullptr;
        const void* object = nullptr; // the whole delegate object, whatever base pointer a caller holds
        Ptr<Ref> ref;                 // keeps a Ref delegate alive while registered
        int priority = 0;
        bool swallows = false;
        std::vector<Touch*> claimed; // compared, never dereferenced
    };
    enum class Op { Add, Remove, RemoveAll };
    struct Pending {
        Op op;
        Handler handler;
        const void* key = nullptr;
    };

    std::vector<Handler> targeted; // in the order they are asked
    std::vector<Handler> standard;
    std::vector<Pending> pending; // changes made during a dispatch
    std::vector<Touch*> unswallowed;
    int dispatching = 0;

    static bool matches(const Handler& h, const void* key) {
        return key == h.object || key == static_cast<const void*>(h.targeted) ||
               key == static_cast<const void*>(h.standard);
    }

    static void insertByPriority(std::vector<Handler>& list, Handler handler) {
        // Before the first of equal or higher number: the last registered of a priority is asked first.
        const auto position = std::find_if(list.begin(), list.end(),
                                           [&](const Handler& h) { return h.priority >= handler.priority; });
        list.insert(position, std::move(handler));
    }

    bool isRegistered(const void* key) const {
        const auto hit = [key](const Handler& h) { return matches(h, key); };
        return std::any_of(targeted.begin(), targeted.end(), hit) ||
               std::any_of(standard.begin(), standard.end(), hit);
    }

    void add(Handler handler) {
        if (isRegistered(handler.object)) {
            return;
        }
        insertByPriority(handler.targeted ? targeted : standard, std::move(handler));
    }

    // Releasing a delegate may run its destructor, which may change registrations: the removed handlers
    // are taken out of the lists before they go.
    void remove(const void* key) {
        std::vector<Handler> released;
        for (auto* list : {&targeted, &standard}) {
            const auto kept = std::stable_partition(list->begin(), list->end(),
                                                    [key](const Handler& h) { return !matches(h, key); });
            released.insert(released.end(), std::make_move_iterator(kept),
                            std::make_move_iterator(list->end()));
            list->erase(kept, list->end());
        }
    }

    void removeAll() {
        std::vector<Handler> released = std::move(targeted);
        released.insert(released.end(), std::make_move_iterator(standard.begin()),
                        std::make_move_iterator(standard.end()));
        targeted.clear();
        standard.clear();
    }

    void request(Pending change) {
        if (dispatching > 0) {
            pending.push_back(std::move(change));
            return;
        }
        apply(change);
    }

    void apply(Pending& change) {
        switch (change.op) {
        case Op::Add:
            add(std::move(change.handler));
            break;
        case Op::Remove:
            remove(change.key);
            break;
        case Op::RemoveAll:
            removeAll();
            break;
        }
    }

    void applyPending() {
        // Applying may release a delegate whose destructor changes registrations again: take the list first.
        std::vector<Pending> changes = std::move(pending);
        pending.clear();
        for (Pending& change : changes) {
            apply(change);
        }
    }

    static void deliver(Handler& h, TouchPhase phase, Touch* touch) {
        switch (phase) {
        case TouchPhase::Began:
            break;
        case TouchPhase::Moved:
            h.targeted->touchMoved(touch);
            break;
        case TouchPhase::Ended:
            std::erase(h.claimed, touch);
            h.targeted->touchEnded(touch);
            break;
        case TouchPhase::Cancelled:
            std::erase(h.claimed, touch);
            h.targeted->touchCancelled(touch);
            break;
        }
    }

    // Returns true when a handler swallowed the touch.
    bool offerToTargeted(TouchPhase phase, Touch* touch) {
        for (Handler& h : targeted) {
            bool claimedByThis = false;
            if (phase == TouchPhase::Began) {
                claimedByThis = h.targeted->touchBegan(touch);
                if (claimedByThis) {
                    h.claimed.push_back(touch);
                }
            } else if (std::find(h.claimed.begin(), h.claimed.end(), touch) != h.claimed.end()) {
                claimedByThis = true;
                deliver(h, phase, touch);
            }
            if (claimedByThis && h.swallows) {
                return true;
            }
        }
        return false;
    }

    static void deliverAll(StandardTouchDelegate& d, TouchPhase phase, const std::vector<Touch*>& touches) {
        switch (phase) {
        case TouchPhase::Began:
            d.touchesBegan(touches);
            break;
        case TouchPhase::Moved:
            d.touchesMoved(touches);
            break;
        case TouchPhase::Ended:
            d.touchesEnded(touches);
            break;
        case TouchPhase::Cancelled:
            d.touchesCancelled(touches);
            break;
        }
    }
};

TouchDispatcher::TouchDispatcher() : impl_(std::make_unique<Impl>()) {}

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate) {
        assertLog("TouchDispatcher::addTargetedDelegate: the delegate is null");
        return;
    }
    Impl::Handler handler;
    handler.targeted = delegate;
    handler.object = dynamic_cast<const void*>(delegate);
    handler.ref = dynamic_cast<Ref*>(delegate);
    handler.priority = priority;
    handler.swallows = swallowsTouches;
    impl_->request({Impl::Op::Add, std::move(handler)});
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate) {
        assertLog("TouchDispatcher::addStandardDelegate: the delegate is null");
        return;
    }
    Impl::Handler handler;
    handler.standard = delegate;
    handler.object = dynamic_cast<const void*>(delegate);
    handler.ref = dynamic_cast<Ref*>(delegate);
    handler.priority = priority;
    impl_->request({Impl::Op::Add, std::move(handler)});
}

void TouchDispatcher::removeDelegate(const void* delegate) {
    if (delegate) {
        impl_->request({Impl::Op::Remove, {}, delegate});
    }
}

void TouchDispatcher::removeAllDelegates() {
    impl_->request({Impl::Op::RemoveAll, {}});
}

bool TouchDispatcher::isRegistered(const void* delegate) const {
    return impl_->isRegistered(delegate);
}

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Touch*>& touches) {
    Impl& impl = *impl_;
    ++impl.dispatching;
    impl.unswallowed.clear();
    for (Touch* touch : touches) {
        if (!impl.offerToTargeted(phase, touch)) {
            impl.unswallowed.push_back(touch);
        }
    }
    if (!impl.unswallowed.empty()) {
        for (Impl::Handler& h : impl.standard) {
            Impl::deliverAll(*h.standard, phase, impl.unswallowed);
        }
    }
    if (--impl.dispatching == 0) {
        impl.applyPending();
    }
}

} // namespace engine
