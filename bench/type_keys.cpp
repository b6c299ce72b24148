// SPDX-License-Identifier: GPL-3.0-or-later
// For callgrind: each line of standard input on a fresh keypad, in one of three ways.
//   click: the line holds captions separated by spaces, pressed as clicks press them;
//   type:  each character of the line is looked up in the keyboard's map and pressed;
//   paste: the line is pasted whole.
// bench/compare_typing.sh counts the instructions of each way for the same keys.
#include "keypad.h"

#include <QString>
#include <QStringList>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

int main(int argc, char **argv)
{
    const std::string_view way = argc > 1 ? argv[1] : "";
    if (way != "click" && way != "type" && way != "paste") {
        std::cerr << "usage: type_keys click|type|paste < lines\n";
        return 2;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        Keypad keypad;
        const QString text = QString::fromStdString(line);
        if (way == "click") {
            for (const QString &caption : text.split(u' '))
                static_cast<void>(keypad.press(caption));
        } else if (way == "type") {
            for (qsizetype at = 0; at < text.size(); ++at) {
                if (const std::optional<Keypad::CharacterPress> typed_press =
                            Keypad::press_for(text[at], Keypad::Source::keyboard))
                    static_cast<void>(keypad.press(typed_press->caption));
            }
        } else {
            static_cast<void>(keypad.paste(text));
        }
    }
    return 0;
}
