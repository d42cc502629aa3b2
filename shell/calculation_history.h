// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plan of a screen's current calculation and of the one before it, for the comparison of
// the two. Only a calculation of another plan moves the current one back: calculating the same
// plan again (to show it otherwise, say) keeps the previous one.

#include <optional>
#include <utility>

namespace kestrova {

template <class Plan>
class CalculationHistory {
public:
    void calculated(const Plan& plan)
    {
        if (current_ && *current_ == plan)
            return;
        previous_ = std::exchange(current_, plan);
    }
    const std::optional<Plan>& current() const { return current_; }
    const std::optional<Plan>& previous() const { return previous_; }
    bool hasTwo() const { return current_ && previous_; }

private:
    std::optional<Plan> current_, previous_;
};

} // namespace kestrova
