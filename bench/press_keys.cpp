// SPDX-License-Identifier: GPL-3.0-or-later
// Presses the keys of each line of standard input, separated by spaces, on a fresh
// keypad: for callgrind, which counts the instructions that the presses take.
#include "keypad.h"

#include <QString>
#include <QStringList>

#include <iostream>
#include <string>

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        Keypad keypad;
        for (const QString &key : QString::fromStdString(line).split(u' '))
            static_cast<void>(keypad.press(key));
    }
    return 0;
}
