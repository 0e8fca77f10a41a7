#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/scene/Node.h"

namespace engine {

// Removal never erases while anything walks the lists: it empties the slot (stopping the action), and the
// lists are compacted once no walk is in progress. So a call-back may remove anything, its own node and
// action included, without invalidating the walk that called it; and since an entry holds its target until
// the compaction, a target whose last other reference goes during its step lives until the walk is over.
// Walks hold indices, never references: a call-back that adds a target or an action may move the lists.
//
// Entries live in the list itself, and each keeps its first action inline: a frame reaches a target's
// action without two hops through the heap. An entry that empties leaves a hole (a null target) where it
// stood, so that letting go of one target costs the same however many there are; the holes are closed
// when they are half the list.
struct ActionManager::Impl {
    struct Slot {
        Ptr<Action> action;        // null once removed
        std::uint64_t addedInPass; // the update during which it was added; 0 when added outside one
    };
    struct Entry {
        Ptr<Node> target; // null: a hole
        Slot first;       // most targets run one action at a time
        std::vector<Slot> more;
        bool paused = false;
        bool touched = false; // has emptied slots, and is on the list of entries to compact

        std::size_t slotCount() const { return 1 + more.size(); }
        Slot& slot(std::size_t j) { return j == 0 ? first : more[j - 1]; }
        const Slot& slot(std::size_t j) const { return j == 0 ? first : more[j - 1]; }
        bool empty() const { return !first.action && more.empty(); }
        void eraseEmptySlots() {
            std::erase_if(more, [](const Slot& s) { return !s.action; });
            if (!first.action && !more.empty()) {
                first = std::move(more.front());
                more.erase(more.begin());
            }
        }
    };

    std::optional<std::size_t> find(const Node* target) const {
        const auto it = byTarget.find(target);
        return it == byTarget.end() ? std::nullopt : std::optional<std::size_t>(it->second);
    }

    // Empties the slot, then stops the action (which may call back into the manager).
    void removeSlot(std::size_t entryIndex, std::size_t slotIndex) {
        Entry& entry = entries[entryIndex];
        const Ptr<Action> action = std::move(entry.slot(slotIndex).action);
        if (!entry.touched) {
            entry.touched = true;
            touched.push_back(entryIndex);
        }
        if (action->target()) {
            action->stop();
        }
    }

    template <class Matches>
    void removeFirst(Node* target, Matches matches) {
        const std::optional<std::size_t> index = find(target);
        if (!index) {
            return;
        }
        for (std::size_t j = 0; j < entries[*index].slotCount(); ++j) {
            const Slot& slot = entries[*index].slot(j);
            if (slot.action && matches(*slot.action)) {
                ++walks;
                removeSlot(*index, j);
                --walks;
                compactIfIdle();
                return;
            }
        }
    }

    void removeAllFrom(std::size_t index) {
        const std::size_t count = entries[index].slotCount(); // actions a stop() adds stay
        for (std::size_t j = 0; j < count; ++j) {
            if (entries[index].slot(j).action) {
                removeSlot(index, j);
            }
        }
    }

    // Only the entries that lost an action are looked at. The targets of those that emptied are released
    // only once the list and the map no longer know them, since that may delete a target and call back in.
    void compactIfIdle() {
        while (walks == 0 && !touched.empty()) {
            ++walks;
            compacting.swap(touched);
            for (const std::size_t index : compacting) {
                Entry& entry = entries[index];
                entry.touched = false;
                entry.eraseEmptySlots();
                if (entry.empty()) {
                    byTarget.erase(entry.target.get());
                    released.push_back(std::move(entry.target));
                    ++holes;
                }
            }
            compacting.clear();
            if (holes * 2 > entries.size()) {
                closeHoles();
            }
            released.clear(); // keeps its room, as the two lists do: compacting in play allocates nothing
            --walks;
        }
    }

    void closeHoles() {
        std::erase_if(entries, [](const Entry& entry) { return !entry.target; });
        holes = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            byTarget[entries[i].target.get()] = i;
        }
    }

    std::vector<Entry> entries; // in the order their targets got a first action
    std::unordered_map<const Node*, std::size_t> byTarget;
    std::vector<std::size_t> touched, compacting; // entries with emptied slots
    std::vector<Ptr<Node>> released;              // targets of emptied entries on their way out
    std::size_t holes = 0;
    std::uint64_t pass = 0; // counts updates
    bool updating = false;
    int walks = 0; // walks in progress; compaction waits until there are none
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {
    // More than a frame of play ever ends at once.
    impl_->touched.reserve(32);
    impl_->compacting.reserve(32);
    impl_->released.reserve(32);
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
    Impl::Slot slot{action, m.updating ? m.pass : 0};
    if (const std::optional<std::size_t> index = m.find(target)) {
        m.entries[*index].more.push_back(std::move(slot));
    } else {
        m.byTarget.emplace(target, m.entries.size());
        m.entries.push_back(Impl::Entry{target, std::move(slot), {}, paused});
        // A node often starts its next action while the last one is ending: room for a second from the
        // start keeps that from growing the list in the middle of play.
        m.entries.back().more.reserve(1);
    }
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
    const std::optional<std::size_t> index = m.find(target);
    if (!index) {
        return;
    }
    ++m.walks;
    m.removeAllFrom(*index);
    --m.walks;
    m.compactIfIdle();
}

void ActionManager::removeAllActions() {
    Impl& m = *impl_;
    ++m.walks;
    for (std::size_t i = 0; i < m.entries.size(); ++i) {
        if (m.entries[i].target) {
            m.removeAllFrom(i);
        }
    }
    --m.walks;
    m.compactIfIdle();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    const std::optional<std::size_t> index = impl_->find(target);
    if (!index) {
        return nullptr;
    }
    const Impl::Entry& entry = impl_->entries[*index];
    for (std::size_t j = 0; j < entry.slotCount(); ++j) {
        if (entry.slot(j).action && entry.slot(j).action->tag() == tag) {
            return entry.slot(j).action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    const std::optional<std::size_t> index = impl_->find(target);
    if (!index) {
        return 0;
    }
    const Impl::Entry& entry = impl_->entries[*index];
    std::size_t running = 0;
    for (std::size_t j = 0; j < entry.slotCount(); ++j) {
        running += entry.slot(j).action ? 1 : 0;
    }
    return running;
}

void ActionManager::pauseTarget(Node* target) {
    if (const std::optional<std::size_t> index = impl_->find(target)) {
        impl_->entries[*index].paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (const std::optional<std::size_t> index = impl_->find(target)) {
        impl_->entries[*index].paused = false;
    }
}

bool ActionManager::isTargetPaused(Node* target) const {
    const std::optional<std::size_t> index = impl_->find(target);
    return index && impl_->entries[*index].paused;
}

// Actions added during an update first step in the next one, like those added later in the frame.
void ActionManager::update(float dt) {
    Impl& m = *impl_;
    ++m.pass;
    m.updating = true;
    ++m.walks;
    for (std::size_t i = 0; i < m.entries.size(); ++i) {
        if (i + kPrefetchAhead < m.entries.size()) {
            const Impl::Entry& ahead = m.entries[i + kPrefetchAhead];
            prefetch(ahead.first.action.get(), 1);
            prefetch(ahead.target.get(), 2); // where a move writes
        }
        if (!m.entries[i].target) {
            continue;
        }
        for (std::size_t j = 0; j < m.entries[i].slotCount() && !m.entries[i].paused; ++j) {
            const Impl::Slot& slot = m.entries[i].slot(j);
            if (!slot.action || slot.addedInPass == m.pass) {
                continue;
            }
            const Ptr<Action> action = slot.action;
            action->step(dt);
            if (m.entries[i].slot(j).action.get() == action.get() && action->isDone()) {
                m.removeSlot(i, j);
            }
        }
    }
    --m.walks;
    m.updating = false;
    m.compactIfIdle();
}

} // namespace engine
