// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"

#include "accessible_display.h"
#include "evaluator.h"
#include "ui_design_calculator.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPushButton>

#include <exception>
#include <variant>

namespace {

// The display holds this many characters; a longer entry is cut.
constexpr qsizetype entry_capacity = 16;

// Entries up to this length fit the display in the large font.
constexpr qsizetype large_font_capacity = 8;

const QString large_style = QStringLiteral("font: 60pt \"Calibri\";\ncolor: rgb(255, 255, 255);");
const QString medium_style = QStringLiteral("font: 30pt \"Calibri\";\ncolor: rgb(255, 255, 255);");
const QString message_style =
        QStringLiteral("font: 15pt \"MS Shell Dlg 2\";\ncolor: rgb(255, 255, 255);");

const QString division_by_zero_message = QStringLiteral("Деление на ноль невозможно");
const QString error_message = QStringLiteral("Ошибка");

using evaluator::TrailingZero;

bool is_message(const QString &entry)
{
    return entry == division_by_zero_message || entry == error_message;
}

// The keys whose press puts a value or a message on the display.
bool is_result_key(const QString &caption)
{
    return caption == u"=" || caption == u"x²" || caption == u"²√x" || caption == u"%";
}

// The entry as the evaluator spells it: the keys' × and ÷ are its * and /.
QString expression_of(QString entry)
{
    return entry.replace(u'×', u'*').replace(u'÷', u'/');
}

evaluator::Outcome evaluate(const QString &expression)
{
    return evaluator::evaluate(expression.toStdString());
}

QString trimmed(const QString &entry)
{
    return QString::fromStdString(evaluator::trim_trailing_zero(entry.toStdString()));
}

// What a result key leaves in the entry: the value's text fitted to the display,
// or the message for the failure.
QString entry_for(const evaluator::Outcome &outcome, TrailingZero zero)
{
    if (const auto *failure = std::get_if<evaluator::Failure>(&outcome)) {
        return *failure == evaluator::Failure::division_by_zero ? division_by_zero_message
                                                                 : error_message;
    }
    const auto &value = std::get<evaluator::Number>(outcome);
    return QString::fromStdString(evaluator::fitted_text(value, entry_capacity, zero));
}

// The keys' × and ÷ are the evaluator's * and /: a piece ending in one would run
// into the * or / that follows it in a percent formula, making a power ** or a
// floor quotient // that nobody typed.
bool runs_into_the_formula(const QString &piece)
{
    return piece.endsWith(u'*') || piece.endsWith(u'/');
}

// An entry A+B becomes A raised by B percent, an entry A-B becomes A lowered by
// B percent. The pieces are pasted into the formulas as text, so precedence
// reaches across them: 5+3-2 is 5*(1+3-2/100).
QString percent_of(const QString &entry)
{
    const QString expression = expression_of(entry);
    const qsizetype plus = expression.indexOf(u'+');
    const qsizetype minus = expression.indexOf(u'-');

    // A sign in front belongs to the number: there is no percentage to apply.
    if (plus == 0 || (plus < 0 && minus == 0))
        return trimmed(entry);
    if (plus < 0 && minus < 0)
        return error_message;

    const QChar sign = plus > 0 ? u'+' : u'-';
    const QStringList pieces = expression.split(sign);
    const QString &base = pieces[0];
    const QString &percentage = pieces[1];
    if (runs_into_the_formula(base) || runs_into_the_formula(percentage))
        return error_message;

    if (sign == u'+')
        return entry_for(evaluate(base + "*(1+" + percentage + "/100)"), TrailingZero::trim);
    const evaluator::Outcome share = evaluate(base + "*(" + percentage + "/100)");
    const auto *value = std::get_if<evaluator::Number>(&share);
    if (value == nullptr)
        return entry_for(share, TrailingZero::trim);
    const QString share_text = QString::fromStdString(evaluator::text_form(*value));
    return entry_for(evaluate(base + "-" + share_text), TrailingZero::trim);
}

} // namespace

MainWindow::MainWindow() : ui(std::make_unique<Ui_MainWindow>())
{
    AccessibleDisplay::install();
    ui->setupUi(this);
    // The form reads its icon relative to the working directory, which only a start
    // from the repository's root provides; elsewhere the same images, compiled in, stand in.
    if (windowIcon().availableSizes().isEmpty())
        setWindowIcon(QIcon(QStringLiteral(":/img/calculator.ico")));

    for (QPushButton *key :
         { ui->bclear, ui->bbackspace, ui->b0, ui->b1, ui->b2, ui->b3, ui->b4, ui->b5, ui->b6,
           ui->b7, ui->b8, ui->b9, ui->bplus, ui->bminus, ui->bmultiplication, ui->bdivision,
           ui->bplus_minus, ui->bdot, ui->bround_bracket1, ui->bround_bracket2, ui->bequal,
           ui->bpower, ui->bsqrt, ui->bpercent }) {
        connect(key, &QPushButton::clicked, this, &MainWindow::pushed_button);
    }
    offer_copy();
}

MainWindow::~MainWindow() = default;

// Keys are told apart by their captions, so a key works wherever it sits in the form.
void MainWindow::pushed_button()
{
    const auto *key = qobject_cast<const QPushButton *>(sender());
    if (key == nullptr)
        return;
    const QString caption = key->text();

    try {
        if (caption == u"C")
            screen.clear();
        else if (caption == u"⌫")
            screen.chop(1);
        else if (caption == u"⁺/₋")
            toggle_sign();
        else if (caption == u"x²")
            screen = entry_for(evaluate(expression_of(screen) + "**2"), TrailingZero::keep);
        else if (caption == u"²√x")
            screen = entry_for(evaluate("sqrt(" + expression_of(screen) + ")"), TrailingZero::trim);
        else if (caption == u"%")
            screen = percent_of(screen);
        else if (caption == u"=")
            screen = entry_for(evaluate(expression_of(screen)), TrailingZero::trim);
        else
            screen += caption;
    } catch (const std::exception &) {
        // Only an exhausted memory gets here; the toolkit must never see it.
        screen = error_message;
    }
    // A screen reader follows the focus, which stays on the pressed key: the display
    // itself announces a result or a message, while a typed key was heard by its name.
    const bool news = is_result_key(caption) || is_message(screen);
    refresh_display();
    if (news)
        AccessibleDisplay::announce(ui->screen);
}

// The display's context menu copies the text selected with the mouse, or the whole
// display when nothing is selected; on a blank display there is nothing to copy,
// and copying would only empty the clipboard. This Qt offers no menu of its own for
// a label of plain text. The menu belongs to the window rather than to the display,
// whose style sheet would paint its text white on white. A double click selects the
// whole display: what it shows is one number, which Qt's words would cut at its
// sign, point or exponent.
void MainWindow::offer_copy()
{
    ui->screen->installEventFilter(this);
    ui->screen->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->screen, &QLabel::customContextMenuRequested, this, [this](const QPoint &position) {
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction *copy = menu->addAction(QStringLiteral("Копировать"), this, [this] {
            const QLabel *display = ui->screen;
            QGuiApplication::clipboard()->setText(
                    display->hasSelectedText() ? display->selectedText() : display->text());
        });
        copy->setEnabled(!ui->screen->text().isEmpty());
        menu->popup(ui->screen->mapToGlobal(position));
    });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->screen && event->type() == QEvent::MouseButtonDblClick) {
        ui->screen->setSelection(0, int(ui->screen->text().size()));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The minus goes in front of the whole entry. On a full entry it would be the
// character that the display cuts off, so the entry stays as it is.
void MainWindow::toggle_sign()
{
    if (screen.startsWith(u'-'))
        screen.remove(0, 1);
    else if (screen.size() < entry_capacity)
        screen.prepend(u'-');
}

void MainWindow::refresh_display()
{
    if (is_message(screen)) {
        ui->screen->setStyleSheet(message_style);
        ui->screen->setText(screen);
        screen.clear();
        return;
    }
    screen.truncate(entry_capacity);
    ui->screen->setStyleSheet(screen.size() <= large_font_capacity ? large_style : medium_style);
    ui->screen->setText(screen);
}
