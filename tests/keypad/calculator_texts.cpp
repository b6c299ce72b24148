// SPDX-License-Identifier: GPL-3.0-or-later
// Prints every text of message.h as JSON, for the checks written in Python, which
// compare what the desktop hears with it: each enumeration's texts under the values'
// names, {"Message": {"division_by_zero": "…", ...}, ...}.
// A text that names a character is printed naming none; a unit's word in the forms
// that follow 1, 2 and 5.
#include "message.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

template<typename Enum, typename Text>
QJsonObject texts_of(Text text)
{
    QJsonObject texts;
    for (const Enum value : values_of<Enum>())
        texts.insert(QLatin1String(name_of(value)), text(value));
    return texts;
}

} // namespace

int main()
{
    const auto plain = [](auto value) { return text_of(value); };
    const QJsonObject texts{
        { "Message", texts_of<Message>(plain) },
        { "FailureReason", texts_of<FailureReason>(plain) },
        // A message and its reason said as one, with %1 and %2 in their places.
        { "FailureAnnouncement", failure_announcement(u"%1", u"%2") },
        { "Refusal", texts_of<Refusal>(plain) },
        { "KeyboardKey", texts_of<KeyboardKey>(plain) },
        { "Phrase", texts_of<Phrase>(plain) },
        { "SpokenWord", texts_of<SpokenWord>(plain) },
        { "LargeUnit", texts_of<LargeUnit>([](LargeUnit unit) {
              return QJsonObject{ { "1", text_of(unit, 1) },
                                  { "2", text_of(unit, 2) },
                                  { "5", text_of(unit, 5) } };
          }) },
    };
    const QByteArray json = QJsonDocument(texts).toJson();
    return std::fwrite(json.data(), 1, std::size_t(json.size()), stdout) == std::size_t(json.size())
            ? 0
            : 1;
}
