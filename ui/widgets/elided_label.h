// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A one-line label for a path or a file name: it asks for no more width than a few
// characters, and a text too long for the room it has is drawn elided in the middle,
// with the whole text in its tooltip. Its text stays whole, so that a screen reader
// reads all of it.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // Whether the text is drawn elided at the label's present width.
    bool elided() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
};
