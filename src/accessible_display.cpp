// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_display.h"

#include "display_label.h"

namespace {

// Hooks into Qt's lookup of accessible interfaces: the factory answers for a DisplayLabel and
// returns null for other objects, leaving them to Qt's other factories. The interface reads the
// label at each query, so it holds no text of its own.
QAccessibleInterface *interface_for(const QString &, QObject *object)
{
    auto *display = qobject_cast<DisplayLabel *>(object);
    if (display == nullptr)
        return nullptr;
    // Qt's accessibility cache takes ownership and deletes it.
    return new AccessibleDisplay(display);
}

} // namespace

AccessibleDisplay::AccessibleDisplay(QLabel *display)
    : QAccessibleWidget(display, QAccessible::Notification)
{
}

QString AccessibleDisplay::text(QAccessible::Text kind) const
{
    // An accessible name set on the label takes precedence over its text.
    if (kind == QAccessible::Name && display()->accessibleName().isEmpty())
        return display()->text();
    return QAccessibleWidget::text(kind);
}

QAccessible::State AccessibleDisplay::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
}

void AccessibleDisplay::install()
{
    QAccessible::installFactory(interface_for);
}

void AccessibleDisplay::announce(QLabel *display)
{
    // Nothing is shown or hidden here, only reported, so the label's text must be set beforehand.
    QAccessibleEvent shown(display, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

const QLabel *AccessibleDisplay::display() const
{
    // The cast holds because the constructor takes only a QLabel.
    return static_cast<const QLabel *>(widget());
}
