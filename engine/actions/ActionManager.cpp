#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// Removal never erases while anything walks the lists: it empties the slot (stopping the action), and the
// lists are compacted once no walk is in progress. So a call-back may remove anything, its own node and
// action included, without invalidating the walk that called it; and since an entry holds its target until
// the compaction, a target whose last other reference goes during its step lives until the walk is over.
struct ActionManager::Impl {
    struct Slot {
        Ptr<Action> action;        // null once removed
        std::uint64_t addedInPass; // the update during which it was added; 0 when added outside one
    };
    struct Entry {
        Ptr<Node> target;
        std::vector<Slot> slots;
        bool paused = false;
    };

    Entry* find(const Node* target) const {
        const auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Empties the slot, then stops the action (which may call back into the manager).
    void removeSlot(Slot& slot) {
        const Ptr<Action> action = std::move(slot.action);
        hasRemoved = true;
        if (action->target()) {
            action->stop();
        }
    }

    template <class Matches>
    void removeFirst(Node* target, Matches matches) {
        Entry* entry = find(target);
        if (!entry) {
            return;
        }
        for (Slot& slot : entry->slots) {
            if (slot.action && matches(*slot.action)) {
                ++walks;
                removeSlot(slot);
                --walks;
                compactIfIdle();
                return;
            }
        }
    }

    void removeAllFrom(Entry& entry) {
        const std::size_t count = entry.slots.size(); // actions a stop() adds stay
        for (std::size_t i = 0; i < count; ++i) {
            if (entry.slots[i].action) {
                removeSlot(entry.slots[i]);
            }
        }
    }

    // One pass: emptied entries move out of the list first, and are destroyed only once the list and
    // the map no longer know them, since destroying one may delete its target and call back in.
    void compactIfIdle() {
        while (walks == 0 && hasRemoved) {
            hasRemoved = false;
            ++walks;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                std::erase_if(entries[i]->slots, [](const Slot& slot) { return !slot.action; });
                if (entries[i]->slots.empty()) {
                    byTarget.erase(entries[i]->target.get());
                    doomed.push_back(std::move(entries[i]));
                } else if (kept++ != i) {
                    entries[kept - 1] = std::move(entries[i]);
                }
            }
            entries.resize(kept);
            doomed.clear(); // keeps its room: compacting in play allocates nothing
            --walks;
        }
    }

    std::vector<std::unique_ptr<Entry>> entries; // in the order their targets got a first action
    std::vector<std::unique_ptr<Entry>> doomed;  // emptied entries on their way out of a compaction
    std::unordered_map<const Node*, Entry*> byTarget;
    std::uint64_t pass = 0; // counts updates
    bool updating = false;
    int walks = 0; // walks in progress; compaction waits until there are none
    bool hasRemoved = false;
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {
    impl_->doomed.reserve(32); // more than a frame of play ever ends at once
}

// Stops and releases everything while the manager is whole, since a target's destructor may call back in.
ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        assertLog("ActionManager::addAction: the action and its target must not be null");
        return;
    }
    if (action->target()) {
        assertLog(
            "ActionManager::addAction: the action is already running; create a new one for this target");
        return;
    }
    Impl& m = *impl_;
    Impl::Entry* entry = m.find(target);
    if (!entry) {
        m.entries.push_back(std::make_unique<Impl::Entry>(Impl::Entry{target, {}, paused}));
        entry = m.entries.back().get();
        m.byTarget.emplace(target, entry);
        // A node often starts its next action while the last one is ending: room for two from the start
        // keeps that from growing the list in the middle of play.
        entry->slots.reserve(2);
    }
    entry->slots.push_back({action, m.updating ? m.pass : 0});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (action && action->target()) {
        impl_->removeFirst(action->target(), [action](const Action& a) { return &a == action; });
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    impl_->removeFirst(target, [tag](const Action& a) { return a.tag() == tag; });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl& m = *impl_;
    Impl::Entry* entry = m.find(target);
    if (!entry) {
        return;
    }
    ++m.walks;
    m.removeAllFrom(*entry);
    --m.walks;
    m.compactIfIdle();
}

void ActionManager::removeAllActions() {
    Impl& m = *impl_;
    ++m.walks;
    for (std::size_t i = 0; i < m.entries.size(); ++i) {
        m.removeAllFrom(*m.entries[i]);
    }
    --m.walks;
    m.compactIfIdle();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    const Impl::Entry* entry = impl_->find(target);
    if (!entry) {
        return nullptr;
    }
    for (const auto& slot : entry->slots) {
        if (slot.action && slot.action->tag() == tag) {
            return slot.action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    const Impl::Entry* entry = impl_->find(target);
    if (!entry) {
        return 0;
    }
    return std::size_t(std::count_if(entry->slots.begin(), entry->slots.end(),
                                     [](const auto& slot) { return bool(slot.action); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Impl::Entry* entry = impl_->find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Entry* entry = impl_->find(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(Node* target) const {
    const Impl::Entry* entry = impl_->find(target);
    return entry && entry->paused;
}

// Actions added during an update first step in the next one, like those added later in the frame.
void ActionManager::update(float dt) {
    Impl& m = *impl_;
    ++m.pass;
    m.updating = true;
    ++m.walks;
    for (std::size_t i = 0; i < m.entries.size(); ++i) {
        Impl::Entry& entry = *m.entries[i];
        if (entry.paused) {
            continue;
        }
        for (std::size_t j = 0; j < entry.slots.size() && !entry.paused; ++j) {
            if (!entry.slots[j].action || entry.slots[j].addedInPass == m.pass) {
                continue;
            }
            const Ptr<Action> action = entry.slots[j].action;
            action->step(dt);
            if (entry.slots[j].action.get() == action.get() && action->isDone()) {
                m.removeSlot(entry.slots[j]);
            }
        }
    }
    --m.walks;
    m.updating = false;
    m.compactIfIdle();
}

} // namespace engine
