#include "calculator.h"

#include "ui_design_calculator.h"

#include <QPushButton>

#include <exception>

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

} // namespace

MainWindow::MainWindow() : ui(std::make_unique<Ui_MainWindow>())
{
    ui->setupUi(this);

    for (QPushButton *key :
         { ui->bclear, ui->bbackspace, ui->b0, ui->b1, ui->b2, ui->b3, ui->b4, ui->b5, ui->b6,
           ui->b7, ui->b8, ui->b9, ui->bplus, ui->bminus, ui->bmultiplication, ui->bdivision,
           ui->bplus_minus, ui->bdot, ui->bround_bracket1, ui->bround_bracket2, ui->bequal,
           ui->bpower, ui->bsqrt, ui->bpercent }) {
        connect(key, &QPushButton::clicked, this, &MainWindow::pushed_button);
    }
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
        else if (caption == u"x²" || caption == u"²√x" || caption == u"%" || caption == u"=")
            return;
        else
            screen += caption;
    } catch (const std::exception &) {
        // Only an exhausted memory gets here; the toolkit must never see it.
        screen = error_message;
    }
    refresh_display();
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
    if (screen == division_by_zero_message || screen == error_message) {
        ui->screen->setStyleSheet(message_style);
        ui->screen->setText(screen);
        screen.clear();
        return;
    }
    screen.truncate(entry_capacity);
    ui->screen->setStyleSheet(screen.size() <= large_font_capacity ? large_style : medium_style);
    ui->screen->setText(screen);
}
