#pragma once
// Runs every action of every target once per frame, in the order they were added. The Director owns it. A
// target is retained while it has actions; an action that ends, or is removed, is stopped and released.
// Stepping is safe against any change a call-back makes: removing its own node, stopping every action of a
// target, adding actions, or replacing the scene. An action added while the manager steps first steps in
// the next frame. An action runs on one target at a time: adding one that is still running is refused.
#include <cstddef>
#include <memory>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // paused: the target is not running yet (its actions start when it enters).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
