// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KEY_PICKER_H
#define KEY_PICKER_H

#include "keypad.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <random>

// Picks keys as a person playing with the calculator might: mostly digits and
// operators, now and then editing, and result keys in runs. The same seed gives
// the same keys, so a run can be replayed. The keys are the keypad's, sorted by
// what they do.
class KeyPicker
{
public:
    explicit KeyPicker(quint64 seed) : random(seed)
    {
        for (const Keypad::Key &key : Keypad::keys())
            group_of(key) << key.caption;
    }

    [[nodiscard]] QString next()
    {
        if (result_run > 0) {
            --result_run;
            return pick(results);
        }
        const int group = std::uniform_int_distribution<int>(0, 99)(random);
        if (group < 45)
            return pick(digits);
        if (group < 70)
            return pick(operators);
        if (group < 76)
            return pick(points);
        if (group < 82)
            return pick(brackets);
        if (group < 90)
            return pick(edits);
        result_run = std::uniform_int_distribution<int>(0, 3)(random);
        return pick(results);
    }

    // The seed in RANDOM_PRESSES_SEED replays a run; otherwise each run takes a new one.
    [[nodiscard]] static quint64 seed_for_this_run()
    {
        bool given = false;
        const quint64 seed = qEnvironmentVariable("RANDOM_PRESSES_SEED").toULongLong(&given);
        return given ? seed : std::random_device()();
    }

private:
    QStringList &group_of(const Keypad::Key &key)
    {
        switch (key.kind) {
        case Keypad::KeyKind::typed: {
            const QChar first = key.caption.front();
            if (first.isDigit())
                return digits;
            if (first == u'.')
                return points;
            if (first.category() == QChar::Punctuation_Open
                || first.category() == QChar::Punctuation_Close)
                return brackets;
            return operators;
        }
        case Keypad::KeyKind::edit:
            return edits;
        case Keypad::KeyKind::result:
            return results;
        }
        Q_UNREACHABLE();
    }

    QString pick(const QStringList &captions)
    {
        const auto index = std::uniform_int_distribution<qsizetype>(0, captions.size() - 1)(random);
        return captions.at(index);
    }

    std::mt19937_64 random;
    int result_run = 0;
    QStringList digits;
    QStringList operators;
    QStringList points;
    QStringList brackets;
    QStringList edits;
    QStringList results;
};

#endif
