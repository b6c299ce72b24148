// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"
#include "message.h"
#include "window_driver.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <utility>

// The display's text as a braille display or a screen reader's review command reads it:
// its characters, where each stands on screen, what is selected and where the caret is.
// Every expected value comes from what the display shows: its text, the pixels it draws
// and its font.
namespace {

// The ink of each glyph of its text that the display draws, left to right, in screen
// coordinates: the display drawn on black, where its white text lights up columns in
// runs. The note that a failure's reason shows along its top is no part of the text.
QList<QRect> glyphs_drawn(DisplayLabel &display)
{
    display.hide_note();
    const qreal scale = display.devicePixelRatioF();
    QImage image(display.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    display.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto inked = [&image](int x, int y) { return qGray(image.pixel(x, y)) > 96; };

    QList<QRect> glyphs;
    QRect glyph;
    for (int x = 0; x < image.width(); ++x) {
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (inked(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (bottom < 0) {
            if (!glyph.isNull())
                glyphs << std::exchange(glyph, QRect());
            continue;
        }
        glyph = glyph.united(QRect(x, top, 1, bottom - top + 1));
    }
    if (!glyph.isNull())
        glyphs << glyph;

    for (QRect &drawn : glyphs) {
        const QRect logical(QPoint(int(drawn.left() / scale), int(drawn.top() / scale)),
                            QPoint(int(drawn.right() / scale), int(drawn.bottom() / scale)));
        drawn = QRect(display.mapToGlobal(logical.topLeft()), logical.size());
    }
    return glyphs;
}

std::pair<int, int> selection_of(const QAccessibleTextInterface &text, int index = 0)
{
    int start = -2;
    int end = -2;
    text.selection(index, &start, &end);
    return { start, end };
}

std::pair<int, int> attribute_run_at(const QAccessibleTextInterface &text, int offset)
{
    int start = -2;
    int end = -2;
    text.attributes(offset, &start, &end);
    return { start, end };
}

// What the display tells screen readers while it lives: its moves of the caret and the
// selection, and the notices it shows. Qt hands every event to one function.
class Listener
{
public:
    Listener()
    {
        told_.clear();
        notices_.clear();
        previous_ = QAccessible::installUpdateHandler(&Listener::hear);
    }
    ~Listener() { QAccessible::installUpdateHandler(previous_); }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // The display's moves, in order, since the last call.
    static QStringList moves() { return std::exchange(told_, {}); }
    static const QList<QAccessibleInterface *> &notices() { return notices_; }

private:
    static void hear(QAccessibleEvent *event)
    {
        if (event->type() == QAccessible::ObjectShow) {
            notices_ << event->accessibleInterface();
            return;
        }
        if (qobject_cast<DisplayLabel *>(event->object()) == nullptr)
            return;
        if (event->type() == QAccessible::TextSelectionChanged) {
            const auto *selected = static_cast<const QAccessibleTextSelectionEvent *>(event);
            told_ << QString("selection %1–%2")
                             .arg(selected->selectionStart())
                             .arg(selected->selectionEnd());
        } else if (event->type() == QAccessible::TextCaretMoved) {
            told_ << QString("caret %1")
                             .arg(static_cast<const QAccessibleTextCursorEvent *>(event)
                                          ->cursorPosition());
        }
    }

    static inline QStringList told_;
    static inline QList<QAccessibleInterface *> notices_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

// The display tells screen readers only while one listens, as the platform says: on
// X11 with the accessibility bus (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 stands for a
// screen reader; tst_accessible_display_on_x11), never headless.
bool a_screen_reader_listens()
{
    if (QGuiApplication::platformName() == "offscreen")
        return false;
    return QTest::qWaitFor([] { return QAccessible::isActive(); }, 60000);
}

// Entries, results and a message, in each of the display's fonts, whose characters are
// drawn apart from one another.
void add_shown_texts()
{
    QTest::addColumn<QString>("keys");

    QTest::newRow("one character") << "5";
    QTest::newRow("large font") << "1 2 3 4 5 6 7 8";
    QTest::newRow("medium font, a full display") << "2 × × 6 4 =";
    QTest::newRow("message") << "5 + =";
}

} // namespace

class TestAccessibleDisplay : public QObject
{
    Q_OBJECT

private slots:
    void text_is_what_the_display_shows_data();
    void text_is_what_the_display_shows();
    void each_character_is_where_it_is_drawn_data();
    void each_character_is_where_it_is_drawn();
    void points_off_the_characters_are_at_no_offset_data();
    void points_off_the_characters_are_at_no_offset();
    void selection_is_what_the_display_selects();
    void selection_made_on_the_display_is_told();
    void caret_moves_off_the_selection();
    void caret_moves_as_in_a_text_field_data();
    void caret_moves_as_in_a_text_field();
    void caret_goes_where_the_display_is_clicked();
    void one_run_of_attributes_covers_the_text_data();
    void one_run_of_attributes_covers_the_text();
    void blank_display_has_no_characters();
    void notice_says_the_words_and_shows_the_characters_data();
    void notice_says_the_words_and_shows_the_characters();
};

void TestAccessibleDisplay::text_is_what_the_display_shows_data()
{
    add_shown_texts();
}

void TestAccessibleDisplay::text_is_what_the_display_shows()
{
    QFETCH(QString, keys);

    Calculator calculator;
    calculator.press(keys);
    QAccessibleTextInterface *text = calculator.accessible_text();
    QVERIFY(text);
    const QString shown = calculator.label()->text();
    const int count = int(shown.size());
    QCOMPARE(text->characterCount(), count);
    QCOMPARE(text->text(0, count), shown);
    QCOMPARE(text->text(0, 1), shown.left(1));
    QCOMPARE(text->text(1, 3), shown.mid(1, 2));
    QCOMPARE(text->text(count - 1, count), shown.right(1));
}

void TestAccessibleDisplay::each_character_is_where_it_is_drawn_data()
{
    add_shown_texts();
}

// A character's box holds its ink, is one line of the display's font high, and the
// point in the middle of its ink is at its offset.
void TestAccessibleDisplay::each_character_is_where_it_is_drawn()
{
    QFETCH(QString, keys);

    Calculator calculator;
    calculator.press(keys);
    DisplayLabel *display = calculator.label();
    QAccessibleTextInterface *text = calculator.accessible_text();
    QVERIFY(text);
    const QString shown = display->text();
    const QList<QRect> glyphs = glyphs_drawn(*display);
    // Words in a message have a space between them, which draws nothing.
    const QString drawn = QString(shown).remove(u' ');
    QCOMPARE(glyphs.size(), drawn.size());

    const int line_height = QFontMetrics(display->font()).height();
    int glyph = 0;
    for (int offset = 0; offset < shown.size(); ++offset) {
        const QRect box = text->characterRect(offset);
        const QString where = QString("«%1» at %2: box %3,%4 %5×%6")
                                      .arg(shown.at(offset))
                                      .arg(offset)
                                      .arg(box.x())
                                      .arg(box.y())
                                      .arg(box.width())
                                      .arg(box.height());
        QVERIFY2(!box.isEmpty(), qPrintable(where));
        QVERIFY2(box.height() == line_height, qPrintable(where));
        if (shown.at(offset) == u' ')
            continue;
        // Anti-aliasing may stain the pixel beside a glyph's box.
        const QRect ink = glyphs.at(glyph++);
        QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(ink),
                 qPrintable(where
                            + QString(", ink %1,%2 %3×%4")
                                      .arg(ink.x())
                                      .arg(ink.y())
                                      .arg(ink.width())
                                      .arg(ink.height())));
        QCOMPARE(text->offsetAtPoint(ink.center()), offset);
    }
    QVERIFY(text->characterRect(-1).isEmpty());
    QVERIFY(text->characterRect(int(shown.size())).isEmpty());
}

void TestAccessibleDisplay::points_off_the_characters_are_at_no_offset_data()
{
    add_shown_texts();
}

// Above and below the line of text, beyond the display's right edge, and far from the
// window, no character stands.
void TestAccessibleDisplay::points_off_the_characters_are_at_no_offset()
{
    QFETCH(QString, keys);

    Calculator calculator;
    calculator.press(keys);
    DisplayLabel *display = calculator.label();
    QAccessibleTextInterface *text = calculator.accessible_text();
    QVERIFY(text);
    const QList<QRect> glyphs = glyphs_drawn(*display);
    QVERIFY(!glyphs.isEmpty());
    const int line_height = QFontMetrics(display->font()).height();
    const QPoint first = glyphs.first().center();
    const QPoint last = glyphs.last().center();
    const int right_edge = display->mapToGlobal(QPoint(display->width(), 0)).x();

    QCOMPARE(text->offsetAtPoint(first - QPoint(0, line_height)), -1);
    QCOMPARE(text->offsetAtPoint(first + QPoint(0, line_height)), -1);
    QCOMPARE(text->offsetAtPoint(last - QPoint(0, line_height)), -1);
    QCOMPARE(text->offsetAtPoint(QPoint(right_edge + 1, last.y())), -1);
    QCOMPARE(text->offsetAtPoint(QPoint(-10000, -10000)), -1);
}

// What the display selects, the interface tells; what the interface selects, the
// display shows selected.
void TestAccessibleDisplay::selection_is_what_the_display_selects()
{
    Calculator calculator;
    calculator.press("2 × × 6 4 =");
    DisplayLabel *display = calculator.label();
    QAccessibleTextInterface *text = calculator.accessible_text();
    QVERIFY(text);
    const QString shown = display->text();
    const int count = int(shown.size());

    // Nothing selected: no selection to tell, and the caret within the text.
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(selection_of(*text), std::pair(0, 0));
    QVERIFY(text->cursorPosition() >= 0 && text->cursorPosition() <= count);

    text->addSelection(0, 2);
    QCOMPARE(display->selectedText(), shown.left(2));
    QCOMPARE(text->selectionCount(), 1);
    QCOMPARE(selection_of(*text), std::pair(0, 2));
    QCOMPARE(text->cursorPosition(), 2);
    // There is one selection: a second one does not exist.
    QCOMPARE(selection_of(*text, 1), std::pair(0, 0));

    text->removeSelection(0);
    QVERIFY(!display->hasSelectedText());
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(selection_of(*text), std::pair(0, 0));

    text->setSelection(0, count - 3, count);
    QCOMPARE(display->selectedText(), shown.right(3));
    QCOMPARE(selection_of(*text), std::pair(count - 3, count));
    QCOMPARE(text->cursorPosition(), count);

    // Only the selection there is can be changed or removed.
    text->setSelection(1, 0, 1);
    QCOMPARE(display->selectedText(), shown.right(3));
    text->removeSelection(1);
    QCOMPARE(display->selectedText(), shown.right(3));

    text->addSelection(0, count);
    QCOMPARE(display->selectedText(), shown);
    QCOMPARE(selection_of(*text), std::pair(0, count));
}

// A selection made with the keyboard on the display, as a user makes it.
void TestAccessibleDisplay::selection_made_on_the_display_is_told()
{
    Calculator calculator;
    calculator.press("2 × × 6 4 =");
    DisplayLabel *display = calculator.label();
    QAccessibleTextInterface *text = calculator.accessible_text();
    QVERIFY(text);
    const int count = int(display->text().size());

    calculator.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&calculator.window));
    display->setFocus();
    QTest::keyClick(display, Qt::Key_End);
    QTest::keyClick(display, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(display, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(display->selectedText(), display->text().right(2));
    QCOMPARE(text->selectionCount(), 1);
    QCOMPARE(selection_of(*text), std::pair(count - 2, count));

    QTest::keyClick(display, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(selection_of(*text), std::pair(0, count));

    // Ctrl+Shift+End selects to the end of an expression, from the caret on.
    calculator.press("C 1 2 + 3 4 5 × 6");
    display->setFocus();
    QTest::keyClick(display, Qt::Key_Right);
    QTest::keyClick(display, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(display->selectedText(), "2+345×6");
    QCOMPARE(selection_of(*text), std::pair(1, 8));
    QCOMPARE(text->cursorPosition(), 8);
}

// Setting the caret ends any selection and leaves the caret within the text.
void TestAccessibleDisplay::caret_moves_off_the_selection()
{
    Calculator calculator;
    calculator.press("1 2 3 4 5 6 7 8");
    DisplayLabel *display = calculator.label();
    QAccessibleTextInterface *text = calculator.accessible_text();
    QVERIFY(text);
    const int count = int(display->text().size());

    text->setSelection(0, 1, 4);
    QCOMPARE(text->cursorPosition(), 4);
    text->setCursorPosition(2);
    QVERIFY(!display->hasSelectedText());
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(selection_of(*text), std::pair(0, 0));
    QCOMPARE(text->cursorPosition(), 2);
    text->setCursorPosition(count + 5);
    QCOMPARE(text->cursorPosition(), count);
}

void TestAccessibleDisplay::caret_moves_as_in_a_text_field_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("moves");

    const QString digits = "1 2 3 4 5 6 7 8";
    QTest::newRow("by characters")
            << digits << QStringList{ "End", "Left", "Left", "Home", "Right" };
    QTest::newRow("past either end")
            << "5" << QStringList{ "Left", "Right", "Right", "Left", "Left" };
    QTest::newRow("selecting") << digits
                               << QStringList{ "End", "Shift+Left", "Shift+Left", "Shift+Right" };
    QTest::newRow("a move without Shift ends the selection")
            << digits << QStringList{ "End",        "Shift+Left", "Shift+Left",  "Left",
                                      "Shift+Home", "Right",      "Shift+Right", "Shift+Left" };
    QTest::newRow("selecting to either end")
            << digits << QStringList{ "Right", "Shift+End", "Shift+Home" };
    QTest::newRow("to the end, back, to the start")
            << digits << QStringList{ "End", "Shift+Left", "Home", "Left" };

    QTest::newRow("everything") << digits << QStringList{ "Ctrl+A", "Left", "Ctrl+A", "Right" };
    QTest::newRow("lines and pages move nothing")
            << digits << QStringList{ "Right", "Up", "Down", "PgUp", "PgDown", "Shift+Down" };
    QTest::newRow("by words in an expression")
            << "1 2 + 3 4 5 × 6"
            << QStringList{ "Ctrl+Right", "Ctrl+Right", "Ctrl+Right", "Ctrl+Shift+Left",
                            "Ctrl+Left" };
    QTest::newRow("by words in an exponent form")
            << "2 × × 6 4 =" << QStringList{ "End", "Ctrl+Left", "Ctrl+Left", "Ctrl+Shift+Left" };
}

// The keys that move a text field's cursor move the display's caret: each key, pressed
// on the focused display and on a line edit that holds the same text, leaves the
// caret and the selection in the same places, and the interface tells them. Each move
// is told once, where it comes to rest: the selection's ends if they moved (an empty
// selection at the caret), then the caret if it moved.
void TestAccessibleDisplay::caret_moves_as_in_a_text_field()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, moves);

    const Listener listener;
    const bool told = a_screen_reader_listens();
    Calculator calculator;
    calculator.press(keys);
    DisplayLabel *display = calculator.label();
    QAccessibleTextInterface *text = calculator.accessible_text();
    QVERIFY(text);
    QLineEdit field(display->text());
    field.setCursorPosition(text->cursorPosition());

    calculator.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&calculator.window));
    display->setFocus();
    const auto ends_in = [](const QLineEdit &line) {
        return line.hasSelectedText() ? std::pair(line.selectionStart(), line.selectionEnd())
                                      : std::pair(line.cursorPosition(), line.cursorPosition());
    };
    (void)Listener::moves();
    for (const QString &move : moves) {
        const QKeyCombination key = QKeySequence(move)[0];
        const int caret_was = field.cursorPosition();
        const auto ends_were = ends_in(field);
        QTest::keyClick(display, key.key(), key.keyboardModifiers());
        QTest::keyClick(&field, key.key(), key.keyboardModifiers());
        const auto field_selection = field.hasSelectedText()
                ? std::pair(field.selectionStart(), field.selectionEnd())
                : std::pair(0, 0);
        if (told) {
            // The label tells its own selection too, at times with its ends the other way
            // round: the display's word on it comes last, and the caret's after it.
            const QStringList heard = Listener::moves();
            const QStringList selections = heard.filter("selection");
            const QString why =
                    QString("after %1: told %2; a text field's caret %3, selection %4–%5")
                            .arg(move, heard.join(", "))
                            .arg(field.cursorPosition())
                            .arg(ends_in(field).first)
                            .arg(ends_in(field).second);
            if (ends_in(field) != ends_were) {
                QVERIFY2(!selections.isEmpty()
                                 && selections.last()
                                         == QString("selection %1–%2")
                                                    .arg(ends_in(field).first)
                                                    .arg(ends_in(field).second),
                         qPrintable(why));
            } else {
                QVERIFY2(selections.isEmpty(), qPrintable(why));
            }
            const QStringList carets = heard.filter("caret");
            if (field.cursorPosition() != caret_was) {
                QVERIFY2(carets == QStringList{ QString("caret %1").arg(field.cursorPosition()) }
                                 && heard.last() == carets.last(),
                         qPrintable(why));
            } else {
                QVERIFY2(carets.isEmpty(), qPrintable(why));
            }
        }
        QVERIFY2(
                text->cursorPosition() == field.cursorPosition()
                        && selection_of(*text) == field_selection,
                qPrintable(QString("after %1: caret %2, selection %3–%4; a text field's: %5, %6–%7")
                                   .arg(move)
                                   .arg(text->cursorPosition())
                                   .arg(selection_of(*text).first)
                                   .arg(selection_of(*text).second)
                                   .arg(field.cursorPosition())
                                   .arg(field_selection.first)
                                   .arg(field_selection.second)));
        QCOMPARE(display->selectedText(), field.selectedText());
    }
}

// A click puts the caret at the edge of a character nearest to it, a drag selects
// from where it starts to where it ends, and Shift+click takes the selection on.
void TestAccessibleDisplay::caret_goes_where_the_display_is_clicked()
{
    Calculator calculator;
    calculator.press("1 2 3 4 5 6 7 8");
    DisplayLabel *display = calculator.label();
    QAccessibleTextInterface *text = calculator.accessible_text();
    QVERIFY(text);
    const QList<QRect> glyphs = glyphs_drawn(*display);
    QCOMPARE(glyphs.size(), display->text().size());
    const auto left_of = [&](int glyph) { return display->mapFromGlobal(glyphs[glyph].topLeft()); };
    const auto right_of = [&](int glyph) {
        return display->mapFromGlobal(glyphs[glyph].topRight());
    };

    QTest::mouseClick(display, Qt::LeftButton, {}, left_of(2));
    QCOMPARE(text->cursorPosition(), 2);
    QCOMPARE(text->selectionCount(), 0);
    QTest::mouseClick(display, Qt::LeftButton, {}, right_of(2));
    QCOMPARE(text->cursorPosition(), 3);

    QTest::mousePress(display, Qt::LeftButton, {}, left_of(1));
    QTest::mouseMove(display, right_of(4));
    QTest::mouseRelease(display, Qt::LeftButton, {}, right_of(4));
    QCOMPARE(selection_of(*text), std::pair(1, 5));
    QCOMPARE(text->cursorPosition(), 5);
    QCOMPARE(display->selectedText(), "2345");

    QTest::mouseClick(display, Qt::LeftButton, Qt::ShiftModifier, left_of(0));
    QCOMPARE(selection_of(*text), std::pair(0, 1));
    QCOMPARE(text->cursorPosition(), 0);
}

void TestAccessibleDisplay::one_run_of_attributes_covers_the_text_data()
{
    add_shown_texts();
}

// The display draws all its text in one font and colour: whatever character a braille
// display asks about, its attributes run from the first character to the last.
void TestAccessibleDisplay::one_run_of_attributes_covers_the_text()
{
    QFETCH(QString, keys);

    Calculator calculator;
    calculator.press(keys);
    QAccessibleTextInterface *text = calculator.accessible_text();
    QVERIFY(text);
    const int count = int(calculator.label()->text().size());
    QCOMPARE(attribute_run_at(*text, 0), std::pair(0, count));
    QCOMPARE(attribute_run_at(*text, count / 2), std::pair(0, count));
    QCOMPARE(attribute_run_at(*text, count - 1), std::pair(0, count));
}

// After C the display is blank: no character, no box, no selection, attributes that
// cover nothing.
void TestAccessibleDisplay::blank_display_has_no_characters()
{
    Calculator calculator;
    calculator.press("5 C");
    const QLabel *display = calculator.label();
    QCOMPARE(display->text(), QString());
    QAccessibleTextInterface *text = calculator.accessible_text();
    QVERIFY(text);

    QCOMPARE(text->characterCount(), 0);
    QCOMPARE(text->text(0, 0), QString());
    QVERIFY(text->characterRect(0).isEmpty());
    const QPoint middle = display->mapToGlobal(display->rect().center());
    QCOMPARE(text->offsetAtPoint(middle), -1);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(selection_of(*text), std::pair(0, 0));
    QCOMPARE(text->cursorPosition(), 0);
    QCOMPARE(attribute_run_at(*text, 0), std::pair(0, 0));
}

// After a press that calls for it, a notice in a status bar of its own says the words
// and, for a braille display, shows the display's characters, or the words where the
// display shows none of its own: Orca shows a notification's labels that have no name,
// so long as the notification's name does not hold their text. It has no name itself,
// and is named by a label, whose name Orca speaks. It is its status bar's one child.
void TestAccessibleDisplay::notice_says_the_words_and_shows_the_characters_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("line");

    QTest::newRow("a result said as it shows") << "5 + 3 ="
                                               << "8"
                                               << "8";
    QTest::newRow("a sign said in words") << "5 ⁺/₋" << text_of(SpokenWord::minus) + " 5"
                                          << "-5";
    const QString failure = failure_announcement(text_of(Message::division_by_zero),
                                                 text_of(FailureReason::division_by_zero));
    QTest::newRow("a message with its reason") << "5 ÷ 0 =" << failure << failure;
    QTest::newRow("a blank display")
            << "5 C" << text_of(SpokenWord::blank) << text_of(SpokenWord::blank);
    QTest::newRow("a key the full display drops")
            << "2 × × 6 4 = 5" << text_of(Refusal::display_full) << text_of(Refusal::display_full);
}

void TestAccessibleDisplay::notice_says_the_words_and_shows_the_characters()
{
    QFETCH(QString, keys);
    QFETCH(QString, words);
    QFETCH(QString, line);

    const Listener listener;
    if (!a_screen_reader_listens())
        QSKIP("No screen reader listens headless: see tst_accessible_display_on_x11");
    Calculator calculator;
    calculator.press(keys);
    QVERIFY(!Listener::notices().isEmpty());
    QAccessibleInterface *notice = Listener::notices().constLast();
    QVERIFY(notice);
    QCOMPARE(notice->role(), QAccessible::Notification);
    QCOMPARE(notice->text(QAccessible::Name), QString());

    QAccessibleInterface *board = notice->parent();
    QVERIFY(board);
    QCOMPARE(board->role(), QAccessible::StatusBar);
    QCOMPARE(board->childCount(), 1);
    QCOMPARE(board->indexOfChild(notice), 0);
    QCOMPARE(board->child(0), notice);

    const auto labels = notice->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QAccessibleInterface *label = labels.constFirst().first;
    QCOMPARE(label->role(), QAccessible::StaticText);
    QCOMPARE(label->text(QAccessible::Name), words);
    QCOMPARE(label->relations(QAccessible::Labelled).size(), 1);
    QCOMPARE(label->relations(QAccessible::Labelled).constFirst().first, notice);

    // The labels inside the notice that label nothing: the braille display's line.
    QStringList shown;
    for (int index = 0; index < notice->childCount(); ++index) {
        QAccessibleInterface *part = notice->child(index);
        QCOMPARE(part->parent(), notice);
        QCOMPARE(notice->indexOfChild(part), index);
        if (part->role() != QAccessible::StaticText || !part->relations().isEmpty())
            continue;
        QCOMPARE(part->text(QAccessible::Name), QString());
        QAccessibleTextInterface *text = part->textInterface();
        QVERIFY(text);
        shown << text->text(0, text->characterCount());
    }
    QCOMPARE(shown, QStringList{ line });
}

QTEST_MAIN(TestAccessibleDisplay)
#include "tst_accessible_display.moc"
