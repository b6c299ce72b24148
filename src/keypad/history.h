// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef HISTORY_H
#define HISTORY_H

#include <cstddef>
#include <utility>
#include <vector>

// The latest steps, newest on top, at most `capacity` of them: a push onto a full
// history drops the oldest. The steps live in one block, taken at the first push and
// reused in a ring from then on, so that a key's step costs no allocation.
template<typename Step, std::size_t capacity>
class History
{
public:
    [[nodiscard]] bool empty() const { return count_ == 0; }

    void push(Step &&step)
    {
        if (count_ == capacity) {
            oldest_ = (oldest_ + 1) % capacity;
            --count_;
        }
        const std::size_t slot = (oldest_ + count_) % capacity;
        if (slot < steps_.size()) {
            steps_[slot] = std::move(step);
        } else {
            if (steps_.empty())
                steps_.reserve(capacity);
            steps_.push_back(std::move(step));
        }
        ++count_;
    }

    // The newest step, taken off; only on a history that is not empty.
    [[nodiscard]] Step pop()
    {
        --count_;
        return std::move(steps_[(oldest_ + count_) % capacity]);
    }

    // Drops every step, and what each holds.
    void clear()
    {
        steps_.clear();
        oldest_ = 0;
        count_ = 0;
    }

private:
    std::vector<Step> steps_;
    std::size_t oldest_ = 0;
    std::size_t count_ = 0;
};

#endif
