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
    Change change{Op::Add, delegate, dynamic_cast<Ref*>(delegate)};
    if (dispatching_ > 0) {
        pending_.push_back(std::move(change));
        return;
    }
    apply(change);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (dispatching_ > 0) {
        pending_.push_back({Op::Remove, delegate, nullptr});
        return;
    }
    apply({Op::Remove, delegate, nullptr});
}

void KeypadDispatcher::removeAllDelegates() {
    if (dispatching_ > 0) {
        // Also drops the adds requested earlier in this dispatch, as it would have outside one.
        pending_.push_back({Op::RemoveAll, nullptr, nullptr});
        return;
    }
    apply({Op::RemoveAll, nullptr, nullptr});
}

void KeypadDispatcher::apply(const Change& change) {
    switch (change.op) {
    case Op::Add:
        if (!isRegistered(change.delegate)) {
            delegates_.push_back({change.delegate, change.ref});
        }
        break;
    case Op::Remove: {
        const auto found = std::find_if(delegates_.begin(), delegates_.end(),
                                        [&change](const Entry& e) { return e.delegate == change.delegate; });
        if (found != delegates_.end()) {
            // Released after the erase: the delegate's destructor may change registrations.
            const Ptr<Ref> released = found->ref;
            delegates_.erase(found);
        }
        break;
    }
    case Op::RemoveAll: {
        // Releasing may run a delegate's destructor, which may remove itself: empty the list first.
        std::vector<Entry> released = std::move(delegates_);
        delegates_.clear();
        break;
    }
    }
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
        // Taken first: applying may release a delegate whose destructor changes registrations again.
        std::vector<Change> changes = std::move(pending_);
        pending_.clear();
        for (const Change& change : changes) {
            apply(change);
        }
    }
}

} // namespace engine
