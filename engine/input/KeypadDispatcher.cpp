#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

KeypadDispatcher::~KeypadDispatcher() {
    removeAllDelegates();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [delegate](const Entry& e) { return e.delegate == delegate; });
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) {
        assertLog("KeypadDispatcher::addDelegate: the delegate is null");
        return;
    }
    if (dispatching_ > 0) {
        pending_.push_back({delegate, true});
        return;
    }
    if (isRegistered(delegate)) {
        return;
    }
    delegates_.push_back({delegate, dynamic_cast<Ref*>(delegate)});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (dispatching_ > 0) {
        pending_.push_back({delegate, false});
        return;
    }
    const auto found = std::find_if(delegates_.begin(), delegates_.end(),
                                    [delegate](const Entry& e) { return e.delegate == delegate; });
    if (found != delegates_.end()) {
        // Released after the erase: the delegate's destructor may change registrations.
        const Ptr<Ref> released = found->ref;
        delegates_.erase(found);
    }
}

void KeypadDispatcher::removeAllDelegates() {
    if (dispatching_ > 0) {
        for (const Entry& e : delegates_) {
            pending_.push_back({e.delegate, false});
        }
        return;
    }
    // Releasing may run a delegate's destructor, which may remove itself: empty the list first.
    std::vector<Entry> released = std::move(delegates_);
    delegates_.clear();
}

void KeypadDispatcher::dispatch(KeypadKey key) {
    ++dispatching_;
    // Indexes: the list does not change during the dispatch (changes wait in pending_).
    for (std::size_t i = 0; i < delegates_.size(); ++i) {
        KeypadDelegate* delegate = delegates_[i].delegate;
        if (key == KeypadKey::Back) {
            delegate->keyBackClicked();
        } else {
            delegate->keyMenuClicked();
        }
    }
    if (--dispatching_ == 0) {
        std::vector<Change> changes = std::move(pending_);
        pending_.clear();
        for (const Change& change : changes) {
            if (change.add) {
                addDelegate(change.delegate);
            } else {
                removeDelegate(change.delegate);
            }
        }
    }
}

} // namespace engine
