// SPDX-License-Identifier: GPL-3.0-or-later
// The application's sequence around a batch, for tests that need a process of its
// own: the real EncoderWindow with the given files, "Start Encoding" pressed at once.
//   window_driver close <ms> <file>...   closes the window <ms> after the start
//   window_driver hold <file>...         never closes it (the test ends the process)
//   window_driver run <file>...          closes it once the batch has ended
// "--skip" before the files ticks "Skip files already converted".
// Message boxes are answered at once, as a user would; asked whether to stop the batch
// on closing, it stops it. At the end it writes the
// status line, the titles of the boxes it answered and the log to standard output;
// the exit code is the event loop's.

#include "ui/window/encoder_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    int close_after_ms = -1;
    if (mode == QLatin1String("close")) {
        bool ok = false;
        close_after_ms = args.value(1).toInt(&ok);
        if (!ok || close_after_ms < 0)
            return 2;
        args = args.mid(2);
    } else if (mode == QLatin1String("hold") || mode == QLatin1String("run")) {
        args = args.mid(1);
    } else {
        return 2;
    }
    const bool skip = args.value(0) == QLatin1String("--skip");
    if (skip)
        args = args.mid(1);
    if (args.isEmpty())
        return 2;

    EncoderWindow window;
    window.file_list->addItems(args);
    window.skip_existing_check->setChecked(skip);
    window.show();

    QStringList answered;
    bool close_asked = false;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            answered << box->windowTitle();
            // Closing during the batch asks first: the driver stops it.
            if (auto *stop = box->findChild<QPushButton *>(QStringLiteral("stop_and_close_btn"))) {
                stop->click();
            } else {
                box->done(QMessageBox::Ok);
                // The batch ended while the close was being asked (the window stayed),
                // or it is to be closed at the batch's end.
                if (close_asked || mode == QLatin1String("run"))
                    QTimer::singleShot(0, &window, [&] { window.close(); });
            }
        }
    });
    boxes.start(5);

    QTimer::singleShot(0, &window, [&] {
        window.encode_btn->click();
        if (close_after_ms >= 0)
            QTimer::singleShot(close_after_ms, &window, [&] {
                close_asked = true;
                window.close();
            });
    });
    const int code = app.exec();

    QTextStream out(stdout);
    out << "status: " << window.status_label->text() << '\n'
        << "boxes: " << answered.join(QLatin1Char(',')) << '\n'
        << "log:\n"
        << window.log_text->toPlainText() << '\n';
    return code;
}
