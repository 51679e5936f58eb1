// SPDX-License-Identifier: GPL-3.0-or-later
// The application's sequence with a batch running when its window is closed:
// arguments are the files to encode (with the stand-in ffmpeg first on PATH). The
// window is closed as soon as the stand-in's slow run has started, and the question
// whether to stop the batch is answered "Stop and Close"; the exit code is the event
// loop's.

#include "tests/support/batch_stand_in.h"

#include "ui/window/encoder_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty())
        return 2;

    EncoderWindow window;
    window.file_list->addItems(files);
    window.show();
    window.start_encoding();

    const QString dir = QFileInfo(files.first()).absolutePath();
    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (!closed && stand_in::slow_pid(dir) > 0) {
            closed = true;
            window.close();
        }
        // Asked whether to stop the batch, as a user it says yes.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *stop = modal->findChild<QPushButton *>(QStringLiteral("stop_and_close_btn")))
                stop->click();
        }
    });
    poll.start(10);
    return app.exec();
}
