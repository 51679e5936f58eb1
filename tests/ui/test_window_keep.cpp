// SPDX-License-Identifier: GPL-3.0-or-later
// "Keep all tracks, subtitles and tags" and "Keep the originals' dates" in the window:
// both off at every start, named for a screen reader, locked while a batch runs, and
// the first disabled, with the reason, without ffprobe; with the real FFmpeg, what a
// kept file kept in the log and in its entry's tooltip, and its date.
#include "window_test_support.h"

#include "engine/files/output_files.h"
#include "ui/window/encoder_window.h"
#include "tests/support/test_media.h"

#include <QCheckBox>
#include <QDateTime>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestWindowKeep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void off_at_every_start();
    void named_for_screen_readers_data();
    void named_for_screen_readers();
    void without_ffprobe();
    void kept_batch();

private:
    std::unique_ptr<ModalWatcher> watcher;
    std::unique_ptr<EncoderWindow> window;
    QTemporaryDir dir;
    QString film;
    QByteArray saved_path;
};

void TestWindowKeep::initTestCase()
{
    QVERIFY(dir.isValid());
    QFile srt(dir.filePath("lines.srt"));
    QVERIFY(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,200 --> 00:00:00,800\nHello\n");
    srt.close();
    film = dir.filePath("film.mkv");
    QVERIFY(support::make_media(film, support::lavfi("sine=duration=1") + support::lavfi("sine=frequency=660:duration=1")
                                          + QStringList{"-i", dir.filePath("lines.srt"), "-map", "0", "-map", "1",
                                                        "-map", "2", "-c:a", "flac", "-c:s", "srt", "-metadata:s:a:0",
                                                        "language=eng", "-metadata:s:a:1", "language=deu"}));
    QFile file(film);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2019, 3, 4), QTime(5, 6, 7)), QFileDevice::FileModificationTime));
    saved_path = qgetenv("PATH");
}

void TestWindowKeep::init()
{
    watcher = std::make_unique<ModalWatcher>();
    window = std::make_unique<EncoderWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWindowKeep::cleanup()
{
    window.reset();
    watcher.reset();
    qputenv("PATH", saved_path);
}

// Nothing is stored: a window made after one where both were chosen has both off.
void TestWindowKeep::off_at_every_start()
{
    for (QCheckBox *check : {window->keep_all_check, window->keep_dates_check}) {
        QVERIFY(!check->isChecked());
        QVERIFY(check->isEnabled());
        check->setChecked(true);
    }
    window->file_list->addItem(film);
    const EncodingJob job = window->jobs_from_settings().value(0);
    QVERIFY(job.keep_streams && job.keep_dates);
    // build_command gives the plain list whatever they say.
    EncodingJob plain = job;
    plain.keep_streams = plain.keep_dates = false;
    QCOMPARE(build_command(job), build_command(plain));

    EncoderWindow next;
    QCOMPARE(next.findChild<QCheckBox *>("keep_all_check")->isChecked(), false);
    QCOMPARE(next.findChild<QCheckBox *>("keep_dates_check")->isChecked(), false);
    QVERIFY(!next.jobs_from_settings().value(0).keep_streams);
}

void TestWindowKeep::named_for_screen_readers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("describes");

    QTest::newRow("keep all") << "keep_all_check" << "Keep all tracks, subtitles and tags" << "as far as the output";
    QTest::newRow("keep dates") << "keep_dates_check" << "Keep the originals' dates" << "modification time";
}

// A check box is named by its text; the tooltip says more, to a reader as well.
void TestWindowKeep::named_for_screen_readers()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, describes);
    auto *check = window->findChild<QCheckBox *>(name);
    QVERIFY(check);
    QCOMPARE(check->text(), text);
    QVERIFY(check->accessibleName().isEmpty() || check->accessibleName() == text);
    QVERIFY2(check->accessibleDescription().contains(describes), qPrintable(check->accessibleDescription()));
    QCOMPARE(check->toolTip(), check->accessibleDescription());
}

void TestWindowKeep::without_ffprobe()
{
    // FFmpeg alone on the search path.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    QVERIFY(QFile::link(QStandardPaths::findExecutable("ffmpeg"), bin.filePath("ffmpeg")));
    qputenv("PATH", QFile::encodeName(bin.path()));
    EncoderWindow bare;
    QVERIFY(!bare.keep_all_check->isEnabled());
    QVERIFY2(bare.keep_all_check->toolTip().contains("ffprobe"), qPrintable(bare.keep_all_check->toolTip()));
    QCOMPARE(bare.keep_all_check->accessibleDescription(), bare.keep_all_check->toolTip());
    QVERIFY(bare.keep_dates_check->isEnabled());
    // A batch's end enables the settings again, not the choice that cannot work.
    bare.settings_panel->setEnabled(false);
    bare.settings_panel->setEnabled(true);
    QVERIFY(!bare.keep_all_check->isEnabled());
}

// A film of two audio tracks and a subtitle to mp4: both tracks and the subtitle, said
// in the log and the entry's tooltip; the choices locked while the batch runs; the
// output with its original's date.
void TestWindowKeep::kept_batch()
{
    window->format_combo->setCurrentText("mp4");
    window->audio_only_check->setChecked(true);
    window->keep_all_check->setChecked(true);
    window->keep_dates_check->setChecked(true);
    window->file_list->addItem(film);
    window->encode_btn->click();
    QVERIFY(!window->keep_all_check->isEnabled());
    QVERIFY(!window->keep_dates_check->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 60000));
    QVERIFY(window->keep_all_check->isEnabled());
    QVERIFY(window->keep_dates_check->isEnabled());

    const QString kept = "Kept: 2 audio tracks (eng, deu), 1 subtitle as mov_text, tags.";
    const QStringList lines = log_lines(*window);
    const int result = int(lines.indexOf(success_mark + " film_encoded.mp4: Success"));
    QVERIFY2(result > 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.value(result + 1), kept);
    QCOMPARE(lines.value(result + 2), "Completed 1/1 files");
    QVERIFY2(window->file_list->item(0)->toolTip().contains(kept), qPrintable(window->file_list->item(0)->toolTip()));
    const QString output = output_path_for(film, std::nullopt, "mp4");
    QCOMPARE(QFileInfo(output).lastModified(), QFileInfo(film).lastModified());
}

QTEST_MAIN(TestWindowKeep)
#include "test_window_keep.moc"
