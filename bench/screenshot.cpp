// SPDX-License-Identifier: GPL-3.0-or-later
// The README's picture of a batch: the window converting to mp3 (its start-up
// settings) with the real FFmpeg, two files converted, one that failed, one being
// converted and two waiting, what each file is beside its path. Run it on a display (Xvfb):
//
//   window_screenshot OUT.png

#include "ui/batch/batch_controller.h"
#include "ui/queue/file_list_panel.h"
#include "ui/window/encoder_window.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

bool make(const QString &path, const QStringList &lavfi)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + lavfi + QStringList{path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwhistle"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_screenshot OUT.png\n");
        return 2;
    }
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("Interviews-XXXXXX")));
    const QString media = dir.path();
    QDir().mkpath(media);
    auto in = [&](const char *name) { return QDir(media).filePath(QLatin1String(name)); };
    const QStringList sine{"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=48000:duration=%1"};
    auto tone = [&](const char *name, int seconds) {
        QStringList args = sine;
        args[3] = args[3].arg(seconds);
        return make(in(name), args);
    };
    if (!tone("01 Opening remarks.wav", 20) || !tone("02 Harbour master.wav", 40)
        || !make(in("03 Lighthouse keeper.mkv"),
                 {"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=1:duration=1200", "-f", "lavfi", "-i",
                  "sine=duration=1200", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest"})
        || !tone("05 Ferry crossing.wav", 300) || !tone("06 Closing words.wav", 90))
        return 1;
    QFile broken(in("04 Night shift (damaged).wav"));
    broken.open(QIODevice::WriteOnly);
    broken.write("the recorder stopped here, nothing was saved\n");
    broken.close();

    EncoderWindow window;
    window.resize(1100, 860);
    window.show();
    window.file_panel->add_paths({in("01 Opening remarks.wav"), in("02 Harbour master.wav"),
                                  in("04 Night shift (damaged).wav"), in("03 Lighthouse keeper.mkv"),
                                  in("05 Ferry crossing.wav"), in("06 Closing words.wav")});
    // Every file listed and probed.
    for (int i = 0; i < 600 && window.file_panel->probed_files().size() < 6; ++i)
        spin(100);
    window.start_encoding();
    // The video file about a third through.
    for (int i = 0; i < 3000; ++i) {
        const QList<EntryState> &statuses = window.controller->file_statuses();
        if (statuses.size() == 6 && statuses.at(3).kind == EntryState::Kind::converting && statuses.at(3).percent >= 20)
            break;
        spin(100);
    }
    spin(1200);
    const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
    // The "Complete" box of the cancelled batch is closed as it comes.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
    closer.start(100);
    window.cancel_encoding();
    for (int i = 0; i < 300 && window.batch_running(); ++i)
        spin(100);
    return saved ? 0 : 1;
}
