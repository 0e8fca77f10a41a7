#pragma once
// The device keys (back, menu). Every registered delegate gets the key, in registration order; changes
// made during a dispatch take effect after it (a delegate removed during one still gets that key, so a
// delegate that is not a Ref must not be deleted inside a dispatch). Layers register while on the stage
// with keypad enabled.
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

enum class KeypadKey { Back, Menu };

class KeypadDispatcher {
public:
    KeypadDispatcher() = default;
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    // A delegate that is also a Ref is retained while registered.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;
    void dispatch(KeypadKey key);

private:
    struct Entry {
        KeypadDelegate* delegate;
        Ptr<Ref> ref;
    };
    enum class Op { Add, Remove, RemoveAll };
    // A Ref delegate is held from the request on: it may lose its last owner before the change applies.
    struct Change {
        Op op;
        KeypadDelegate* delegate;
        Ptr<Ref> ref;
    };
    void apply(const Change& change);
    std::vector<Entry> delegates_;
    std::vector<Change> pending_; // changes made during a dispatch
    int dispatching_ = 0;
};

} // namespace engine
