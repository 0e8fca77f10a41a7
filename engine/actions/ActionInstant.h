#pragma once
// Actions that happen at once: call-backs and removal.
#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static Ptr<CallFunc> create(std::function<void()> callback);
    void update(float t) override;

protected:
    explicit CallFunc(std::function<void()> callback) : callback_(std::move(callback)) {}

private:
    std::function<void()> callback_;
};

// Passes the target node to the call-back.
class CallFuncN : public ActionInstant {
public:
    static Ptr<CallFuncN> create(std::function<void(Node*)> callback);
    void update(float t) override;

protected:
    explicit CallFuncN(std::function<void(Node*)> callback) : callback_(std::move(callback)) {}

private:
    std::function<void(Node*)> callback_;
};

// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static Ptr<RemoveSelf> create(bool cleanup = true);
    void update(float t) override;

protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

private:
    bool cleanup_;
};

} // namespace engine
