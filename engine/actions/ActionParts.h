#pragma once
// The parts of a sequence or a spawn, in order. Most have one or two; those live inside the list itself,
// so that stepping a sequence reads no separate heap block for its list (with thousands of moving nodes,
// that block was a cache miss per node per frame).
#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class ActionParts {
public:
    // Null parts are left out (and reported).
    explicit ActionParts(std::initializer_list<Ptr<FiniteTimeAction>> parts);
    explicit ActionParts(std::vector<Ptr<FiniteTimeAction>> parts);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    FiniteTimeAction& operator[](std::size_t i) const {
        return i < kInside ? *inside_[i] : *outside_[i - kInside];
    }

    float totalDuration() const;
    float longestDuration() const;

private:
    static constexpr std::size_t kInside = 2;

    static void reportLeftOut(bool leftOut);

    std::array<Ptr<FiniteTimeAction>, kInside> inside_;
    std::vector<Ptr<FiniteTimeAction>> outside_;
    std::size_t size_ = 0;
};

} // namespace engine
