// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for driving the real EncoderWindow from tests: closing its modal boxes,
// applying settings as a user would, reading its log and running a whole batch.

#include "ui/window/encoder_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Makes `window` a new EncoderWindow, shown; whether it came up on the screen.
inline bool show_new_window(std::unique_ptr<EncoderWindow> &window)
{
    window = std::make_unique<EncoderWindow>();
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

// The marks of the log's result lines, and the second line every batch opens with.
inline const QString success_mark = QStringLiteral("\u2713");
inline const QString failure_mark = QStringLiteral("\u2717");
inline const QString opening_line_2 = QStringLiteral("Note: VP9/WebM encoding can be slow. Please be patient.");

// What a label shows a person (and tells a screen reader): markup rendered away
// when the label takes its text for rich text.
inline QString shown_text(QLabel *label)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// What a message box showed before it was closed. `shown_informative` is the
// informative text as its label shows it to a person.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    QString informative;
    QString shown_informative;
};

// Watches for modal widgets and deals with each as soon as it is the active one.
// Message boxes are recorded and closed; the question asked when the window is closed
// during a batch is answered with the button named by `close_answer` ("Stop and Close"
// unless a test says otherwise), the box that names the files a batch cannot write with
// the one named by `plan_answer` ("Go On Without Them" unless a test says otherwise);
// any other modal dialog goes to `on_dialog` (by default
// it is rejected), so no test ever hangs in a nested event loop.
class ModalWatcher : public QObject
{
public:
    ModalWatcher()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, this, [this] { check(); });
        timer.start();
    }

    int count(const QString &title) const
    {
        int n = 0;
        for (const ShownBox &box : boxes)
            n += box.title == title ? 1 : 0;
        return n;
    }

    QList<ShownBox> boxes;
    // The button that answers the close question, or leave_it.
    QString close_answer = QStringLiteral("stop_and_close_btn");
    QString plan_answer = QStringLiteral("go_on_btn");
    static inline const QString leave_it = QStringLiteral("-");
    std::function<void(QDialog *)> on_dialog = [](QDialog *dialog) { dialog->reject(); };

private:
    void check()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || handled.contains(modal))
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Left for the test to answer.
            if (box->objectName() == QLatin1String("close_question") && close_answer == leave_it)
                return;
            handled.append(box);
            ShownBox shown{box->windowTitle(), box->text(), box->icon(), box->parentWidget(),
                           box->informativeText(), QString()};
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (!shown.informative.isEmpty() && label->text() == shown.informative)
                    shown.shown_informative = shown_text(label);
            }
            boxes.append(shown);
            if (auto *answer = box->findChild<QPushButton *>(close_answer);
                box->objectName() == QLatin1String("close_question") && answer)
                answer->click();
            else if (auto *plan = box->findChild<QPushButton *>(plan_answer);
                     box->objectName() == QLatin1String("plan_question") && plan)
                plan->click();
            else
                box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            handled.append(dialog);
            on_dialog(dialog);
        }
    }

    QTimer timer;
    QList<QPointer<QWidget>> handled;
};

// Applies settings the way a user would, one "name=value" step at a time:
// format, audio_only (on/off), acodec, vcodec, depth, rate, abitrate, vbitrate,
// width, height, fps.
inline void apply_settings(EncoderWindow &window, const QStringList &steps)
{
    auto choose = [](QComboBox *combo, const QString &text) {
        const int index = combo->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        combo->setCurrentIndex(index);
    };
    for (const QString &step : steps) {
        const QString name = step.section(QLatin1Char('='), 0, 0);
        const QString value = step.section(QLatin1Char('='), 1);
        if (name == QLatin1String("format"))
            choose(window.format_combo, value);
        else if (name == QLatin1String("audio_only"))
            window.audio_only_check->setChecked(value == QLatin1String("on"));
        else if (name == QLatin1String("acodec"))
            choose(window.audio_codec_combo, value);
        else if (name == QLatin1String("vcodec"))
            choose(window.video_codec_combo, value);
        else if (name == QLatin1String("depth"))
            choose(window.bit_depth_combo, value);
        else if (name == QLatin1String("rate"))
            choose(window.sample_rate_combo, value);
        else if (name == QLatin1String("fps"))
            choose(window.fps_combo, value);
        else if (name == QLatin1String("abitrate"))
            window.audio_bitrate_spin->setValue(value.toInt());
        else if (name == QLatin1String("vbitrate"))
            window.video_bitrate_spin->setValue(value.toInt());
        else if (name == QLatin1String("width"))
            window.width_spin->setValue(value.toInt());
        else if (name == QLatin1String("height"))
            window.height_spin->setValue(value.toInt());
        else
            QFAIL(qPrintable(QStringLiteral("unknown setting ") + step));
    }
}

// The one push button below `parent` that shows `text`.
inline QPushButton *button_with_text(QWidget *parent, const QString &text)
{
    QPushButton *found = nullptr;
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == text) {
            if (found)
                return nullptr;
            found = button;
        }
    }
    return found;
}

inline QStringList log_lines(const EncoderWindow &window)
{
    const QString text = window.log_text->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Presses "Start Encoding" and waits until the batch has been announced as complete.
inline bool run_batch(EncoderWindow &window, ModalWatcher &watcher, int timeout_ms = 60000)
{
    const int before = watcher.count(QStringLiteral("Complete"));
    window.encode_btn->click();
    return QTest::qWaitFor([&] { return watcher.count(QStringLiteral("Complete")) > before; }, timeout_ms);
}
