/*
 * Builds the part list for both kinds of input and derives durations from it. Both constructors
 * drop nulls before anything is stored, so the parts stay contiguous and indexing below size_
 * never meets a null.
 */
#include "engine/actions/ActionParts.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

ActionParts::ActionParts(std::initializer_list<Ptr<FiniteTimeAction>> parts) {
    if (parts.size() > kInside) {
        outside_.reserve(parts.size() - kInside);
    }
    for (const auto& part : parts) {
        if (!part) {
            continue;
        }
        if (size_ < kInside) {
            inside_[size_] = part;
        } else {
            outside_.push_back(part);
        }
        ++size_;
    }
    // size_ counts only the parts kept, so {a, null, b} ends with 2 of 3 and is reported.
    reportLeftOut(size_ < parts.size());
}

// Keeps the vector's own block for the parts past the first two.
ActionParts::ActionParts(std::vector<Ptr<FiniteTimeAction>> parts) {
    reportLeftOut(std::erase(parts, nullptr) > 0);
    size_ = parts.size();
    const auto inside = std::ptrdiff_t(std::min(size_, kInside));
    std::move(parts.begin(), parts.begin() + inside, inside_.begin());
    // Erasing the moved-from front shifts the rest down, as operator[] expects: of five parts,
    // part 2 lands at outside_[0].
    parts.erase(parts.begin(), parts.begin() + inside);
    outside_ = std::move(parts);
}

void ActionParts::reportLeftOut(bool leftOut) {
    if (leftOut) {
        assertLog("a null action was left out of a sequence or spawn");
    }
}

float ActionParts::totalDuration() const {
    float total = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        total += (*this)[i].duration();
    }
    return total;
}

float ActionParts::longestDuration() const {
    float longest = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        longest = std::max(longest, (*this)[i].duration());
    }
    return longest;
}

} // namespace engine
