#include "engine/core/Scheduler.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

struct Scheduler::Impl {
    struct UpdateEntry {
        Ptr<Node> target;
        int priority;
        unsigned order;
        bool paused;
        bool removed = false;
    };
    struct TimerEntry {
        Ptr<Node> target;
        std::string key;
        Callback callback;
        float interval;
        unsigned repeat;
        float delay;
        bool paused;
        bool removed = false;
        double elapsed = 0; // double, so that sixty 1/60 steps reach one second
        unsigned calls = 0;
    };

    // Sorted by priority, then by scheduling order.
    std::vector<UpdateEntry> updates;
    // Updates scheduled during a walk; merged once it ends.
    std::vector<UpdateEntry> pendingUpdates;
    // Heap entries: a running call-back stays where it is while the list grows.
    std::vector<std::unique_ptr<TimerEntry>> timers;
    std::vector<UpdateEntry> deadUpdates;
    std::vector<std::unique_ptr<TimerEntry>> deadTimers;
    unsigned nextOrder = 0;
    bool walking = false;
    bool purging = false;
    bool hasRemoved = false;

    template <class F>
    void forEachEntryOf(const Node* target, F&& f) {
        for (auto* list : {&updates, &pendingUpdates}) {
            for (UpdateEntry& entry : *list) {
                if (!entry.removed && entry.target.get() == target) {
                    f(entry.paused);
                }
            }
        }
        for (auto& timer : timers) {
            if (!timer->removed && timer->target.get() == target) {
                f(timer->paused);
            }
        }
    }

    // A target that already has entries keeps its paused state for new ones.
    std::optional<bool> pausedStateOf(const Node* target) {
        std::optional<bool> state;
        forEachEntryOf(target, [&state](bool& paused) {
            if (!state) {
                state = paused;
            }
        });
        return state;
    }

    UpdateEntry* findUpdate(const Node* target) {
        for (auto* list : {&updates, &pendingUpdates}) {
            for (UpdateEntry& entry : *list) {
                if (!entry.removed && entry.target.get() == target) {
                    return &entry;
                }
            }
        }
        return nullptr;
    }

    TimerEntry* findTimer(const Node* target, std::string_view key) const {
        for (const auto& timer : timers) {
            if (!timer->removed && timer->target.get() == target && timer->key == key) {
                return timer.get();
            }
        }
        return nullptr;
    }

    void insertSorted(UpdateEntry entry) {
        const auto position = std::upper_bound(
            updates.begin(), updates.end(), entry, [](const UpdateEntry& a, const UpdateEntry& b) {
                return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
            });
        updates.insert(position, std::move(entry));
    }

    void markRemoved(bool& removed) {
        removed = true;
        hasRemoved = true;
    }

    void mergePending() {
        for (UpdateEntry& entry : pendingUpdates) {
            insertSorted(std::move(entry));
        }
        pendingUpdates.clear();
    }

    // Drops removed entries outside any walk. Releasing a target may run its destructor, which may call
    // back in; those calls only mark entries, and the loop picks them up.
    void purge() {
        if (walking || purging) {
            return;
        }
        purging = true;
        while (hasRemoved) {
            hasRemoved = false;
            const auto liveUpdates = std::stable_partition(updates.begin(), updates.end(),
                                                           [](const UpdateEntry& e) { return !e.removed; });
            deadUpdates.insert(deadUpdates.end(), std::make_move_iterator(liveUpdates),
                               std::make_move_iterator(updates.end()));
            updates.erase(liveUpdates, updates.end());
            const auto liveTimers = std::stable_partition(timers.begin(), timers.end(),
                                                          [](const auto& t) { return !t->removed; });
            deadTimers.insert(deadTimers.end(), std::make_move_iterator(liveTimers),
                              std::make_move_iterator(timers.end()));
            timers.erase(liveTimers, timers.end());
            deadUpdates.clear();
            deadTimers.clear();
        }
        purging = false;
    }

    void tick(TimerEntry& timer, float dt) {
        timer.elapsed += dt;
        const float threshold = timer.calls == 0 && timer.delay > 0 ? timer.delay : timer.interval;
        if (timer.elapsed < threshold) {
            return;
        }
        const auto passed = static_cast<float>(timer.elapsed);
        timer.elapsed -= threshold;
        if (timer.elapsed >= timer.interval) {
            timer.elapsed = 0; // one call a frame at most: a long frame does not cause a burst
        }
        ++timer.calls;
        if (timer.repeat != kRepeatForever && timer.calls > timer.repeat) {
            markRemoved(timer.removed); // before the call, so that it may schedule its key again
        }
        timer.callback(passed);
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) {
        assertLog("Scheduler::scheduleUpdate: the target is null");
        return;
    }
    if (Impl::UpdateEntry* existing = impl_->findUpdate(target)) {
        if (existing->priority == priority) {
            return;
        }
        impl_->markRemoved(existing->removed);
    }
    paused = impl_->pausedStateOf(target).value_or(paused);
    Impl::UpdateEntry entry{target, priority, impl_->nextOrder++, paused};
    if (impl_->walking) {
        impl_->pendingUpdates.push_back(std::move(entry));
    } else {
        impl_->insertSorted(std::move(entry));
    }
    impl_->purge();
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (Impl::UpdateEntry* entry = impl_->findUpdate(target)) {
        impl_->markRemoved(entry->removed);
        impl_->purge();
    }
}

void Scheduler::schedule(Node* target, std::string key, Callback callback, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !callback) {
        assertLog("Scheduler::schedule: the target or the call-back is missing");
        return;
    }
    paused = impl_->pausedStateOf(target).value_or(paused);
    if (Impl::TimerEntry* existing = impl_->findTimer(target, key)) {
        impl_->markRemoved(existing->removed); // kept until the walk ends: it may be the one running
    }
    impl_->timers.push_back(std::make_unique<Impl::TimerEntry>(
        Impl::TimerEntry{target, std::move(key), std::move(callback), std::max(interval, 0.0f), repeat,
                         std::max(delay, 0.0f), paused}));
    impl_->purge();
}

void Scheduler::unschedule(Node* target, std::string_view key) {
    if (Impl::TimerEntry* timer = impl_->findTimer(target, key)) {
        impl_->markRemoved(timer->removed);
        impl_->purge();
    }
}

bool Scheduler::isScheduled(const Node* target, std::string_view key) const {
    return impl_->findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    unscheduleUpdate(target);
    for (auto& timer : impl_->timers) {
        if (!timer->removed && timer->target.get() == target) {
            impl_->markRemoved(timer->removed);
        }
    }
    impl_->purge();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&impl_->updates, &impl_->pendingUpdates}) {
        for (Impl::UpdateEntry& entry : *list) {
            impl_->markRemoved(entry.removed);
        }
    }
    for (auto& timer : impl_->timers) {
        impl_->markRemoved(timer->removed);
    }
    if (!impl_->walking) {
        impl_->mergePending();
    }
    impl_->purge();
}

void Scheduler::pauseTarget(Node* target) {
    impl_->forEachEntryOf(target, [](bool& paused) { paused = true; });
}

void Scheduler::resumeTarget(Node* target) {
    impl_->forEachEntryOf(target, [](bool& paused) { paused = false; });
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return impl_->pausedStateOf(target).value_or(false);
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    Impl& impl = *impl_;
    // Everything scheduled from here on, by an action or a call-back, runs from the next frame.
    impl.walking = true;
    const std::size_t timerCount = impl.timers.size();
    if (actionManager_) {
        actionManager_->update(dt);
    }
    for (std::size_t i = 0; i < impl.updates.size(); ++i) {
        if (!impl.updates[i].removed && !impl.updates[i].paused) {
            impl.updates[i].target->update(dt);
        }
    }
    for (std::size_t i = 0; i < timerCount; ++i) {
        Impl::TimerEntry& timer = *impl.timers[i];
        if (!timer.removed && !timer.paused) {
            impl.tick(timer, dt);
        }
    }
    impl.walking = false;
    impl.mergePending();
    impl.purge();
}

} // namespace engine
