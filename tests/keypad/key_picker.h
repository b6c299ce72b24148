// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KEY_PICKER_H
#define KEY_PICKER_H

#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <random>

// Picks keys as a person playing with the calculator might: mostly digits and
// operators, now and then editing, and result keys in runs. The same seed gives
// the same keys, so a run can be replayed.
class KeyPicker
{
public:
    explicit KeyPicker(quint64 seed) : random(seed) { }

    [[nodiscard]] QString next()
    {
        if (result_run > 0) {
            --result_run;
            return pick({ "=", "x²", "²√x", "%" });
        }
        const int group = std::uniform_int_distribution<int>(0, 99)(random);
        if (group < 45)
            return pick({ "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" });
        if (group < 70)
            return pick({ "+", "-", "×", "÷" });
        if (group < 76)
            return ".";
        if (group < 82)
            return pick({ "(", ")" });
        if (group < 90)
            return pick({ "C", "⌫", "⁺/₋" });
        result_run = std::uniform_int_distribution<int>(0, 3)(random);
        return pick({ "=", "x²", "²√x", "%" });
    }

    // The seed in RANDOM_PRESSES_SEED replays a run; otherwise each run takes a new one.
    [[nodiscard]] static quint64 seed_for_this_run()
    {
        bool given = false;
        const quint64 seed = qEnvironmentVariable("RANDOM_PRESSES_SEED").toULongLong(&given);
        return given ? seed : std::random_device()();
    }

private:
    QString pick(std::initializer_list<const char *> captions)
    {
        const auto index = std::uniform_int_distribution<std::size_t>(0, captions.size() - 1)(random);
        return QString::fromUtf8(captions.begin()[index]);
    }

    std::mt19937_64 random;
    int result_run = 0;
};

#endif
