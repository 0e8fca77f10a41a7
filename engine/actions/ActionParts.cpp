#include "engine/actions/ActionParts.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

ActionParts::ActionParts(std::vector<Ptr<FiniteTimeAction>> parts) {
    if (std::erase(parts, nullptr) > 0) {
        assertLog("a null action was left out of a sequence or spawn");
    }
    size_ = parts.size();
    const std::size_t inside = std::min(size_, kInside);
    std::move(parts.begin(), parts.begin() + std::ptrdiff_t(inside), inside_.begin());
    if (size_ > kInside) {
        outside_.assign(std::make_move_iterator(parts.begin() + kInside),
                        std::make_move_iterator(parts.end()));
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
