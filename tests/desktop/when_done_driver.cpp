// SPDX-License-Identifier: GPL-3.0-or-later
// The application's sequence with "When done:" set, for tests that need a process of
// its own: the real EncoderWindow with the given files, "When done:" at "Quit
// Tarnwhistle" with a countdown of one second, "Start Encoding" pressed at once.
//   when_done_driver quit <file>...
// Message boxes are answered at once, as a user would; the countdown is left to run.
// The exit code is the event loop's.

#include "ui/power/end_of_batch.h"
#include "ui/window/encoder_window.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) != QLatin1String("quit") || args.size() < 2)
        return 2;

    EncoderWindow window;
    window.file_list->addItems(args.mid(1));
    const int quit = window.when_done_combo->findData(int(WhenDone::Choice::quit));
    if (quit < 0)
        return 3;
    window.when_done_combo->setCurrentIndex(quit);
    window.end_of_batch->countdown_seconds = 1;
    window.show();

    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
    boxes.start(5);
    QTimer::singleShot(0, &window, [&] { window.encode_btn->click(); });
    return app.exec();
}
