// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef HISTORY_H
#define HISTORY_H

#include <QVarLengthArray>
#include <QtGlobal>

// The latest states of something that changes step by step, which starts in State's
// default: the state it is in now, at most `steps` before it to go back to, and those
// after it that going back left to go forward to again. Each state has a slot of its own
// in a ring, and the current one is worked on where it lies: a step takes the next slot,
// and going back or forward moves between slots, so that none of them moves or copies a
// state. The first `inline_slots` slots live inside the history, so that a short session
// allocates nothing; one block for all `steps + 1` is taken when a longer one needs it.
template<typename State, qsizetype steps, qsizetype inline_slots>
class History
{
public:
    History() : now_(&slots_.emplace_back()) { }
    // The current state is held by its address, which lies inside the history itself for
    // the first slots.
    Q_DISABLE_COPY_MOVE(History)

    [[nodiscard]] State &now() { return *now_; }
    [[nodiscard]] const State &now() const { return *now_; }

    [[nodiscard]] bool can_go_back() const { return back_ > 0; }
    [[nodiscard]] bool can_go_forward() const { return forward_ > 0; }

    // Only where there is a state to go to.
    void go_back()
    {
        now_ = (now_ == slots_.begin() ? slots_.end() : now_) - 1;
        --back_;
        ++forward_;
    }
    void go_forward()
    {
        now_ = next(now_);
        --forward_;
        ++back_;
    }

    // Makes the slot after the current one current, for a new state, and drops the
    // states that could be gone forward to, and the oldest one when `steps` are kept
    // before it. The slot still holds what it held: the caller sets all of it.
    void step()
    {
        // The ring is linear until it holds `steps + 1` slots: a slot is added past the end.
        if (now_ + 1 == slots_.end() && slots_.size() <= steps)
            add_slot();
        if (forward_ > 0)
            drop_forward();
        now_ = next(now_);
        if (back_ < steps)
            ++back_;
    }

private:
    void add_slot()
    {
        if (slots_.size() == slots_.capacity()) {
            const qsizetype slot = now_ - slots_.begin();
            slots_.reserve(steps + 1);
            now_ = slots_.begin() + slot;
        }
        slots_.emplace_back();
    }

    // Only a step after going back drops anything.
    Q_NEVER_INLINE void drop_forward()
    {
        for (State *slot = now_; forward_ > 0; --forward_) {
            slot = next(slot);
            *slot = State();
        }
    }

    [[nodiscard]] State *next(State *slot)
    {
        return slot + 1 == slots_.end() ? slots_.begin() : slot + 1;
    }

    QVarLengthArray<State, inline_slots> slots_;
    State *now_;
    // The states kept before the current one and after it.
    qsizetype back_ = 0;
    qsizetype forward_ = 0;
};

#endif
