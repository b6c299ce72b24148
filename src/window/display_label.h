// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DISPLAY_LABEL_H
#define DISPLAY_LABEL_H

#include <QLabel>

// The label that the form makes its display. Screen readers are told of it as the
// display by its kind (see AccessibleDisplay), so that no name or place in the form
// has to stay as it is for them to hear the results.
class DisplayLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

#endif
