// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/power/countdown_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Runs a countdown as a dialog whose result is the answer. The constructor builds the widgets and
// an idle one-second timer; open() starts it, and each tick() lowers `left` and rewrites the text
// through show_text(). A negative number of seconds counts as zero.
CountdownBox::CountdownBox(WhenDone::Choice choice, int seconds, const QString &log_note, QWidget *parent)
    : QDialog(parent), choice(choice), left(qMax(seconds, 0))
{
    setObjectName(QStringLiteral("countdown_box"));
    setWindowTitle(WhenDone::choice_text(choice));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    text_label = new QLabel(this);
    text_label->setObjectName(QStringLiteral("countdown_text"));
    text_label->setTextFormat(Qt::PlainText);
    layout->addWidget(text_label);
    log_label = new QLabel(log_note, this);
    log_label->setObjectName(QStringLiteral("countdown_log"));
    // A path is never taken for markup.
    log_label->setTextFormat(Qt::PlainText);
    log_label->setWordWrap(true);
    log_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    log_label->setVisible(!log_note.isEmpty());
    layout->addWidget(log_label);

    auto *buttons = new QDialogButtonBox(this);
    now_btn = buttons->addButton(WhenDone::now_text(choice), QDialogButtonBox::AcceptRole);
    now_btn->setObjectName(QStringLiteral("countdown_now_btn"));
    cancel_btn = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel_btn->setObjectName(QStringLiteral("countdown_cancel_btn"));
    // Enter, like Escape, keeps the computer as it is.
    now_btn->setAutoDefault(false);
    cancel_btn->setDefault(true);
    cancel_btn->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &CountdownBox::tick);
    // `finished` comes after accept and reject alike. Were the timer left running, a cancelled box
    // that still exists would tick on to zero and accept after all.
    connect(this, &QDialog::finished, timer, &QTimer::stop);
    show_text();
}

void CountdownBox::open()
{
    QDialog::open();
    if (left == 0) {
        // With nothing to count the timer never starts. Accepting from the event loop lets open()
        // return to its caller before `finished` is emitted.
        QTimer::singleShot(0, this, &QDialog::accept);
        return;
    }
    timer->start();
}

// With `left` at 2, the first tick shows 1; the second shows 0 and accepts in the same call.
void CountdownBox::tick()
{
    if (left > 0)
        --left;
    show_text();
    if (left == 0)
        accept();
}

// Reads the window title and `text_label`, so the constructor calls it only after setting up both.
void CountdownBox::show_text()
{
    text_label->setText(WhenDone::countdown_text(choice, left));
    // A screen reader reads the box by its text.
    setAccessibleName(windowTitle());
    setAccessibleDescription(text_label->text());
}
