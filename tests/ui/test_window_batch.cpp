// SPDX-License-Identifier: GPL-3.0-or-later
// Whole batches through the window against a stand-in ffmpeg on PATH: the log, the
// progress bar, the buttons and the boxes; what the end of a batch says happened;
// cancelling; the argument list FFmpeg gets; an output that would overwrite an input
// or another file's output; closing the window during a batch; several files at once.

#include "tests/ui/stand_in_window.h"

#include "engine/results/job_messages.h"
#include "engine/files/output_files.h"
#include "ui/window/encoder_window.h"
#include "tests/support/processes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QThread>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// A file that cannot be opened gives "<missing>" and not an empty array, so a failed comparison
// tells an output that was not written from one that was written empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestWindowBatch : public StandInWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void two_files_second_fails();
    // Qt Test calls a slot whose name ends in _data to get the rows for the slot of the same name
    // without it, and then runs that slot once per row, with init() and cleanup() around each run.
    void end_of_batch_tells_what_happened_data();
    void end_of_batch_tells_what_happened();
    void busy_bar_and_cancel_during_a_file();
    void no_files_changes_nothing();
    void arguments_received_data();
    void arguments_received();
    void batch_list_is_kept_while_settings_change();
    void output_that_is_an_input_is_left_alone();
    void two_files_with_one_output_data();
    void two_files_with_one_output();
    void skip_files_already_converted_data();
    void skip_files_already_converted();
    void output_folder_that_has_gone();
    void closing_during_a_batch_asks_first_data();
    void closing_during_a_batch_asks_first();
    void ending_session_closes_without_asking();
    void close_question_keys_keep_converting_data();
    void close_question_keys_keep_converting();
    void session_end_closes_without_a_question();
    void closing_during_a_batch_ends_the_process_cleanly();
    void thousands_of_jobs_ending_at_once();
    void files_at_once_box();
    void several_files_at_once_data();
    void several_files_at_once();
    void cancel_with_several_files_running();
};

void TestWindowBatch::initTestCase()
{
    QVERIFY(install_stand_in());
}

void TestWindowBatch::init()
{
    QVERIFY(open_window());
}

void TestWindowBatch::cleanup()
{
    // Qt Test calls this after a failed test too. A failed QCOMPARE returns from the test at once,
    // perhaps in the middle of a batch, so this is the one place where the window is sure to be
    // closed.
    close_window();
}

// Follows one batch from the click to the box, then runs it a second time from the same window to
// show that a finished batch leaves nothing behind that changes the next.
void TestWindowBatch::two_files_second_fails()
{
    window->file_list->addItems({path("a.wav"), path("b.wav")});
    window->encode_btn->click();

    // Batch started.
    QVERIFY(!window->encode_btn->isEnabled());
    QVERIFY(window->cancel_btn->isEnabled());
    // The event loop has not run since the click, so these checks see the window before it has
    // heard of the first file: the bar counts files, 0 of 2, and the status is still "Ready".
    QCOMPARE(window->progress_bar->maximum(), 2);
    QCOMPARE(window->progress_bar->value(), 0);
    QCOMPARE(window->status_label->text(), QStringLiteral("Ready"));
    QCOMPARE(log_lines(*window), (QStringList{"Starting batch encode of 2 file(s)...", opening_line_2}));
    QCOMPARE(window->jobs.size(), 2);

    // The "Complete" box is the sign that a batch is over: by the time it is counted, the summary
    // line is in the log and the buttons are back in their idle state.
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 30000));
    QCOMPARE(log_lines(*window),
             (QStringList{"Starting batch encode of 2 file(s)...", opening_line_2,
                          "--- Starting file 1/2: a.wav ---", success_mark + " a_encoded.mp3: Success",
                          "Completed 1/2 files", "--- Starting file 2/2: b.wav ---",
                          failure_mark + " b_encoded.mp3: FFmpeg error: " + stand_in::error_text,
                          "Completed 2/2 files", "Done: 1 converted, 1 failed."}));

    // Batch finished.
    QCOMPARE(window->progress_bar->maximum(), 2);
    QCOMPARE(window->progress_bar->value(), 2);
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
    QVERIFY(window->encode_btn->isEnabled());
    QVERIFY(!window->cancel_btn->isEnabled());
    QCOMPARE(watcher->boxes.size(), 1);
    const ShownBox box = watcher->boxes.first();
    QCOMPARE(box.title, QStringLiteral("Complete"));
    QCOMPARE(box.text, QStringLiteral("All encoding jobs finished!"));
    // The box names the cause alone: the file it is about is named before it.
    QCOMPARE(box.informative, QStringLiteral("1 converted, 1 failed.\n\nb_encoded.mp3: Invalid data found when processing input"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.parent, window.get());
    QCOMPARE(contents(path("a_encoded.mp3")), QByteArray("encoded\n"));
    QCOMPARE(window->batch_outcome().converted, 1);
    QCOMPARE(window->batch_outcome().failed, 1);

    // The same batch runs again from the unchanged list and settings, overwriting.
    QFile::remove(path("a_encoded.mp3"));
    QVERIFY(run_batch(*window, *watcher));
    // The log starts afresh with each batch. Two opening lines, three lines for each of the two
    // files and the summary make 2 + 3 * 2 + 1 = 9; a log that was added to would hold 18.
    QCOMPARE(log_lines(*window).size(), 9);
    QCOMPARE(log_lines(*window).last(), QStringLiteral("Done: 1 converted, 1 failed."));
    QCOMPARE(contents(path("a_encoded.mp3")), QByteArray("encoded\n"));
    // Two runs per batch, for two batches: the file that fails is counted as well, since it fails
    // inside FFmpeg and not before it.
    QCOMPARE(stand_in::runs(dir.path()).size(), 4);
}

void TestWindowBatch::end_of_batch_tells_what_happened_data()
{
    // The files of a batch (names in the test folder), whether ffmpeg is on PATH, the
    // file during which "Cancel" is pressed (none when empty), and what the end of the
    // batch says: the log's last line and the "Complete" box's informative text.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("ffmpeg_found");
    QTest::addColumn<QString>("cancel_during");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("details");

    const QString invalid = QStringLiteral("Invalid data found when processing input");
    const QString not_found = QStringLiteral("FFmpeg not found. Please install FFmpeg and add it to PATH.");

    QTest::newRow("all converted") << QStringList{"a.wav", "c.wav"} << true << "" << "Done: 2 converted."
                                   << "2 converted.";
    QTest::newRow("mixed outcomes") << QStringList{"a.wav", "b.wav", "silent.wav", "multi.wav", "bad.wav", "a.wav"}
                                    << true << ""
                                    << "Done: 1 converted, 4 failed, 1 skipped."
                                    << "1 converted, 4 failed, 1 skipped.\n\n"
                                       "b_encoded.mp3: " + invalid + "\n"
                                       "silent_encoded.mp3: Unknown error\n"
                                       "multi_encoded.mp3: Permission denied\n"
                                       // FFmpeg names the input it cannot read: so does the box.
                                       "bad.wav: " + invalid;
    QTest::newRow("FFmpeg missing") << QStringList{"a.wav", "c.wav"} << false << "" << "Done: 2 failed."
                                    << "2 failed.\n\na_encoded.mp3: " + not_found + "\nc_encoded.mp3: " + not_found;
    QTest::newRow("cancelled") << QStringList{"a.wav", "slow.wav", "c.wav", "d.wav"} << true << "slow.wav"
                               << "Done: 1 converted, 1 cancelled, 2 not started (cancelled)."
                               << "1 converted, 1 cancelled, 2 not started (cancelled).";
    QStringList many{"a.wav"};
    QString first_five;
    for (int i = 1; i <= 7; ++i) {
        many << QStringLiteral("bad%1.wav").arg(i);
        if (i <= 5)
            first_five += QStringLiteral("\nbad%1.wav: ").arg(i) + invalid;
    }
    QTest::newRow("more than five failures") << many << true << "" << "Done: 1 converted, 7 failed."
                                             << "1 converted, 7 failed.\n" + first_five + "\n\u2026 and 2 more";
#if defined(Q_OS_WIN)
    // Windows allows no "<" or ">" in a name: markup of entities alone.
    const QString markup = QStringLiteral("bad &lt;i&gt;one&lt;i&gt; &amp; &lt;b&gt;.wav");
#else
    const QString markup = QStringLiteral("bad <i>one<i> &amp; <b>.wav");
#endif
    QTest::newRow("names that look like markup") << QStringList{markup} << true << "" << "Done: 1 failed."
                                                  << "1 failed.\n\n" + markup + ": " + invalid;
}

void TestWindowBatch::end_of_batch_tells_what_happened()
{
    QFETCH(QStringList, files);
    QFETCH(bool, ffmpeg_found);
    QFETCH(QString, cancel_during);
    QFETCH(QString, summary);
    QFETCH(QString, details);

    const QByteArray saved_path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", saved_path); });
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    if (!ffmpeg_found)
        qputenv("PATH", QFile::encodeName(empty.path()));

    for (const QString &file : files)
        window->file_list->addItem(path(file));
    window->encode_btn->click();
    if (!cancel_during.isEmpty()) {
        const int position = int(files.indexOf(cancel_during)) + 1;
        QVERIFY(wait_for_status(QStringLiteral("Encoding file %1/%2: %3").arg(position).arg(files.size()).arg(cancel_during)));
        QVERIFY(wait_for_slow_run() > 0);
        window->cancel_btn->click();
    }
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 30000));

    // The per-file lines stay as they were; the summary comes after the last count.
    const QStringList lines = log_lines(*window);
    QVERIFY(lines.at(lines.size() - 2).startsWith(QStringLiteral("Completed ")));
    QCOMPARE(lines.last(), summary);
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
    QCOMPARE(window->progress_bar->value(), files.size());

    // The same file twice is named before the batch starts; then the batch's end.
    QCOMPARE(watcher->boxes.size(), files.count(QStringLiteral("a.wav")) > 1 ? 2 : 1);
    const ShownBox box = watcher->boxes.last();
    QCOMPARE(box.title, QStringLiteral("Complete"));
    QCOMPARE(box.text, QStringLiteral("All encoding jobs finished!"));
    QCOMPARE(box.informative, details);
    // Shown as the text it is, markup and all.
    QCOMPARE(box.shown_informative, details);
}

void TestWindowBatch::busy_bar_and_cancel_during_a_file()
{
    window->file_list->addItems({path("a.wav"), path("slow.wav"), path("c.wav")});
    window->encode_btn->click();

    QVERIFY(wait_for_status("Encoding file 2/3: slow.wav"));
    const qint64 child = wait_for_slow_run();
    QVERIFY(child > 0);

    // A file is encoding: the bar is busy.
    QCOMPARE(window->progress_bar->minimum(), 0);
    QCOMPARE(window->progress_bar->maximum(), 0);
    QVERIFY(!window->encode_btn->isEnabled());
    QVERIFY(window->cancel_btn->isEnabled());

    QTest::mouseClick(window->cancel_btn, Qt::LeftButton);
    QVERIFY(!window->cancel_btn->isEnabled());
    QCOMPARE(log_lines(*window).last(), QStringLiteral("Cancelling encoding..."));

    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 30000));
    QCOMPARE(log_lines(*window),
             (QStringList{"Starting batch encode of 3 file(s)...", opening_line_2,
                          "--- Starting file 1/3: a.wav ---", success_mark + " a_encoded.mp3: Success",
                          "Completed 1/3 files", "--- Starting file 2/3: slow.wav ---", "Cancelling encoding...",
                          failure_mark + " slow_encoded.mp3: Cancelled by user", "Completed 2/3 files",
                          "Done: 1 converted, 1 cancelled, 1 not started (cancelled)."}));
    QCOMPARE(window->progress_bar->maximum(), 3);
    QCOMPARE(window->progress_bar->value(), 3);
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
    QVERIFY(window->encode_btn->isEnabled());
    QVERIFY(!window->cancel_btn->isEnabled());
    QCOMPARE(watcher->boxes.size(), 1);

    // The third file never ran and the killed child is gone.
    QCOMPARE(stand_in::runs(dir.path()).size(), 2);
    QVERIFY(support::process_gone(child));

    // Cancel after the end does nothing.
    window->cancel_encoding();
    QCOMPARE(log_lines(*window).last(), QStringLiteral("Done: 1 converted, 1 cancelled, 1 not started (cancelled)."));
}

void TestWindowBatch::no_files_changes_nothing()
{
    // On a fresh window: only the warning, no worker.
    window->start_encoding();
    QCOMPARE(watcher->boxes.size(), 1);
    const ShownBox box = watcher->boxes.first();
    QCOMPARE(box.title, QStringLiteral("No Files"));
    QCOMPARE(box.text, QStringLiteral("Please add files to encode."));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.parent, window.get());
    // A window has no worker until its first batch, so a null pointer shows that the empty list
    // was turned away before one was made.
    QVERIFY(!window->encoding_thread);
    QVERIFY(window->jobs.isEmpty());
    QVERIFY(window->log_text->toPlainText().isEmpty());
    QCOMPARE(window->status_label->text(), QStringLiteral("Ready"));

    // After a batch: its log, bar, jobs and worker stay as they were.
    window->file_list->addItem(path("a.wav"));
    QVERIFY(run_batch(*window, *watcher));
    window->clear_files();
    const QString log = window->log_text->toPlainText();
    // The worker of a finished batch stays with the window. This pointer is just compared below,
    // to show that the refused start did not put a new worker in its place.
    const EncodingThread *worker = window->encoding_thread.get();
    window->encode_btn->click();
    QCOMPARE(watcher->count("No Files"), 2);
    // The three boxes are the first warning, the "Complete" box of the one batch and the second
    // warning.
    QCOMPARE(watcher->boxes.size(), 3);
    QCOMPARE(window->log_text->toPlainText(), log);
    QCOMPARE(window->encoding_thread.get(), worker);
    QCOMPARE(window->jobs.size(), 1);
    QCOMPARE(window->progress_bar->maximum(), 1);
    QCOMPARE(window->progress_bar->value(), 1);
    QVERIFY(window->encode_btn->isEnabled());
    QVERIFY(!window->cancel_btn->isEnabled());
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
    QCOMPARE(stand_in::runs(dir.path()).size(), 1);
}

// Each row gives the settings to change, as "name=value" steps, and the options FFmpeg must then
// get. The options listed are those between "-y" and the output; arguments_received() puts the
// fixed parts around them.
void TestWindowBatch::arguments_received_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("to_out_dir");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("options");

    // With no steps this row fixes the start-up settings: sound alone, as MP3 at 192k and 44100
    // Hz.
    QTest::newRow("start-up") << QStringList{} << "talk.wav" << false << "talk_encoded.mp3"
                              << QStringList{"-vn", "-c:a", "mp3", "-b:a", "192k", "-ar", "44100"};
    // Both the input and the output folder have a space in their names. The arguments are compared
    // as a list, so each path must arrive as one argument, with neither quotes nor a split.
    QTest::newRow("mp4 at 720p, 30 fps, output dir, spaces")
        << QStringList{"format=mp4", "audio_only=off", "width=1280", "height=720", "fps=30"} << "my clip.mov" << true
        << "my clip_encoded.mp4"
        << QStringList{"-c:v", "libx264", "-b:v", "2000k", "-s", "1280x720", "-r", "30",
                       "-c:a", "aac",  "-b:a", "192k",  "-ar", "44100"};
    // The bit depth is carried by the codec name, pcm_s24le, and no "-b:a" is expected for this
    // format, although the start-up settings have a bitrate.
    QTest::newRow("wav 24 bit at 48 kHz")
        << QStringList{"format=wav", "depth=24", "rate=48000"} << "take.flac" << false << "take_encoded.wav"
        << QStringList{"-vn", "-c:a", "pcm_s24le", "-ar", "48000"};
    QTest::newRow("webm with own bitrates")
        << QStringList{"format=webm", "audio_only=off", "abitrate=128", "vbitrate=1500"} << "clip.mkv" << false
        << "clip_encoded.webm"
        << QStringList{"-c:v", "libvpx-vp9", "-b:v", "1500k", "-deadline", "realtime", "-cpu-used", "5",
                       "-row-mt", "1", "-c:a", "libvorbis", "-b:a", "128k", "-ar", "44100"};
    // The setting asks for copy, yet the expected video codec is libx264. With a width and no
    // height there is no "-s" either, so half a size must not reach FFmpeg.
    QTest::newRow("mpg from copy with width only")
        << QStringList{"format=mpg", "audio_only=off", "vcodec=copy", "width=640"} << "clip.avi" << false
        << "clip_encoded.mpg"
        << QStringList{"-c:v", "libx264", "-c:a", "mp2", "-b:a", "192k", "-ar", "44100", "-f", "mpeg"};
}

void TestWindowBatch::arguments_received()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, input);
    QFETCH(bool, to_out_dir);
    QFETCH(QString, output);
    QFETCH(QStringList, options);

    const QString out_dir = path("out dir");
    QVERIFY(QDir().mkpath(out_dir));
    if (to_out_dir)
        window->output_dir = out_dir;
    window->file_list->addItem(path(input));
    apply_settings(*window, steps);
    QVERIFY(run_batch(*window, *watcher));

    const QList<QStringList> runs = stand_in::runs(dir.path());
    QCOMPARE(runs.size(), 1);
    // FFmpeg writes the unfinished file, which then takes the output's name.
    const QString out_path = QDir(to_out_dir ? out_dir : dir.path()).filePath(output);
    const QStringList expected =
        QStringList{"-i", path(input), "-y"} + options + QStringList{QDir::toNativeSeparators(unfinished_path(out_path))};
    QCOMPARE(runs.first(), expected);
    QCOMPARE(contents(out_path), QByteArray("encoded\n"));
    QVERIFY(!QFile::exists(unfinished_path(out_path)));
    QCOMPARE(log_lines(*window).at(3), success_mark + " " + output + ": Success");
}

// Changes the list and the format while slow.wav is encoding. The batch keeps the jobs it was
// started with, so its two files and their .mp3 names stay as they were.
void TestWindowBatch::batch_list_is_kept_while_settings_change()
{
    window->file_list->addItems({path("slow.wav"), path("a.wav")});
    window->encode_btn->click();
    QVERIFY(wait_for_status("Encoding file 1/2: slow.wav"));

    // Edits during the batch touch only the next one.
    window->clear_files();
    // Three files on purpose, one more than the batch has: a count taken from the list and not
    // from the jobs would show up as 3 below.
    window->file_list->addItems({path("x.wav"), path("y.wav"), path("z.wav")});
    apply_settings(*window, {"format=flac"});
    QCOMPARE(window->jobs.size(), 2);

    window->cancel_encoding();
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 30000));
    // The cancelled file still ends in .mp3 although the format is FLAC by now. The count stays at
    // 1/2 because the second file did not start, while the bar below is full.
    QCOMPARE(log_lines(*window).mid(log_lines(*window).size() - 3),
             (QStringList{failure_mark + " slow_encoded.mp3: Cancelled by user", "Completed 1/2 files",
                          "Done: 1 cancelled, 1 not started (cancelled)."}));
    QCOMPARE(window->progress_bar->maximum(), 2);
    QCOMPARE(window->progress_bar->value(), 2);
}

void TestWindowBatch::output_that_is_an_input_is_left_alone()
{
    QFile song(path("song.mp3"));
    QVERIFY(song.open(QIODevice::WriteOnly));
    song.write("first input");
    song.close();
    QFile earlier(path("song_encoded.mp3"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("second input");
    earlier.close();

    window->file_list->addItems({path("song.mp3"), path("song_encoded.mp3")});
    for (int round = 1; round <= 2; ++round) {
        QVERIFY(run_batch(*window, *watcher));
        QCOMPARE(log_lines(*window),
                 (QStringList{"Starting batch encode of 2 file(s)...", opening_line_2,
                              "--- Starting file 1/2: song.mp3 ---",
                              failure_mark + " song_encoded.mp3: " + job_messages::overwrites_input(),
                              "Completed 1/2 files", "--- Starting file 2/2: song_encoded.mp3 ---",
                              success_mark + " song_encoded_encoded.mp3: Success", "Completed 2/2 files",
                              "Done: 1 converted, 1 skipped."}));
        QCOMPARE(watcher->boxes.last().informative, QStringLiteral("1 converted, 1 skipped."));
        QCOMPARE(contents(path("song.mp3")), QByteArray("first input"));
        QCOMPARE(contents(path("song_encoded.mp3")), QByteArray("second input"));
        QCOMPARE(contents(path("song_encoded_encoded.mp3")), QByteArray("encoded\n"));
        // Only the second job ever reaches FFmpeg; a second round overwrites its output again.
        QCOMPARE(stand_in::runs(dir.path()).size(), round);
        QCOMPARE(stand_in::runs(dir.path()).last().last(),
                 QDir::toNativeSeparators(unfinished_path(path("song_encoded_encoded.mp3"))));
    }
}

void TestWindowBatch::two_files_with_one_output_data()
{
    // Two inputs as the file list holds them (relative ones from the test folder) whose
    // outputs are one file, and the output folder (empty: beside each input).
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("out_dir");

    // The inputs are different files with the same base name. Beside their inputs they would not
    // meet, but in one output folder both become tone_encoded.mp3.
    QTest::newRow("two folders, one output folder") << QStringList{"other/tone.flac", "media/tone.wav"} << "out";
    QTest::newRow("the same file twice") << QStringList{path("media/tone.wav"), path("media/tone.wav")} << "";
    // The two paths differ as text and lead to one file, so comparing them letter by letter would
    // let both jobs through to the same output.
    QTest::newRow("one file written two ways") << QStringList{"./a/../tone.wav", "tone.wav"} << "";
}

void TestWindowBatch::two_files_with_one_output()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, out_dir);

    const QString saved_current = QDir::currentPath();
    // The relative inputs, and the relative output folder of the first row, are resolved from the
    // current folder. It is changed for the whole process, hence the guard that sets it back even
    // after a failed check.
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(saved_current); });
    // The folder "a" stays empty but is needed: the system can follow "./a/../tone.wav" only if
    // "a" exists.
    for (const char *folder : {"media", "other", "out", "a"})
        QVERIFY(QDir().mkpath(path(folder)));
    for (const QString &input : inputs) {
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        window->file_list->addItem(input);
    }
    if (!out_dir.isEmpty())
        window->output_dir = out_dir;

    // From the second round on, the output exists before the batch starts. The first file must
    // still be the one that is converted and the second the one that is skipped.
    for (int round = 1; round <= 2; ++round) {
        QVERIFY(run_batch(*window, *watcher));
        const QString first = QFileInfo(inputs.at(0)).fileName();
        const QString second = QFileInfo(inputs.at(1)).fileName();
        // The message quotes the first input as it stands in the list, such as "./a/../tone.wav",
        // while the lines that start a file show the bare file name, "tone.wav".
        QCOMPARE(log_lines(*window),
                 (QStringList{"Starting batch encode of 2 file(s)...", opening_line_2,
                              "--- Starting file 1/2: " + first + " ---", success_mark + " tone_encoded.mp3: Success",
                              "Completed 1/2 files", "--- Starting file 2/2: " + second + " ---",
                              failure_mark
                                  + " tone_encoded.mp3: Skipped: another file of this batch writes the same output ("
                                  + inputs.at(0) + ")",
                              "Completed 2/2 files", "Done: 1 converted, 1 skipped."}));
        QCOMPARE(watcher->boxes.last().informative, QStringLiteral("1 converted, 1 skipped."));
        QCOMPARE(window->batch_outcome().skipped, 1);
        // The file line says the last file was skipped, not that it stopped part-way.
        QTRY_COMPARE_WITH_TIMEOUT(window->file_progress_label->text(), QStringLiteral("Skipped"), 10000);

        // Only the first file reached FFmpeg, in every batch; its output is its own.
        const QList<QStringList> runs = stand_in::runs(dir.path());
        QCOMPARE(runs.size(), round);
        // The arguments begin with "-i" and the input, so index 1 is the input, passed on in the
        // same spelling as in the list.
        QCOMPARE(runs.last().at(1), inputs.at(0));
        QCOMPARE(contents(window->jobs.at(0).output_file), QByteArray("encoded\n"));
    }
}

void TestWindowBatch::skip_files_already_converted_data()
{
    QTest::addColumn<bool>("skip");
    QTest::newRow("off: converted again") << false;
    QTest::newRow("on: left out and counted as skipped") << true;
}

// Converts two files of which one has an output already, with the box ticked or not. The same
// start thus shows both that the output is kept when it is ticked and that it is replaced when it
// is not.
void TestWindowBatch::skip_files_already_converted()
{
    QFETCH(bool, skip);
    // Off at start-up: nothing is remembered between runs.
    QVERIFY(!window->skip_existing_check->isChecked());
    QCOMPARE(window->skip_existing_check->text(), QStringLiteral("Skip files already converted"));
    QFile earlier(path("a_encoded.mp3"));
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("converted before\n") > 0);
    earlier.close();
    // An output left here would make the second file be skipped as well, and the expected count of
    // one converted file would not hold.
    QFile::remove(path("c_encoded.mp3"));

    window->skip_existing_check->setChecked(skip);
    window->file_list->addItems({path("a.wav"), path("c.wav")});
    QVERIFY(run_batch(*window, *watcher));

    // A file left out on request gets the success mark, unlike one skipped because its output
    // clashes with another file, which gets the failure mark. In the totals both are just
    // "skipped".
    const QString first = skip ? success_mark + " a_encoded.mp3: Skipped: its output file already exists"
                               : success_mark + " a_encoded.mp3: Success";
    QCOMPARE(log_lines(*window).mid(2),
             (QStringList{"--- Starting file 1/2: a.wav ---", first, "Completed 1/2 files",
                          "--- Starting file 2/2: c.wav ---", success_mark + " c_encoded.mp3: Success",
                          "Completed 2/2 files", skip ? "Done: 1 converted, 1 skipped." : "Done: 2 converted."}));
    QCOMPARE(watcher->boxes.last().informative, skip ? QStringLiteral("1 converted, 1 skipped.")
                                                     : QStringLiteral("2 converted."));
    QCOMPARE(window->progress_bar->value(), 2);
    // The skipped file must not reach FFmpeg at all: one run when the box is ticked, two when it
    // is not.
    QCOMPARE(stand_in::runs(dir.path()).size(), skip ? 1 : 2);
    QCOMPARE(contents(path("a_encoded.mp3")), skip ? QByteArray("converted before\n") : QByteArray("encoded\n"));
    QFile::remove(path("a_encoded.mp3"));
    QFile::remove(path("c_encoded.mp3"));
}

void TestWindowBatch::output_folder_that_has_gone()
{
    // Chosen, then deleted: made again for its first file. One that cannot be made (a
    // file stands where its parent folder would be) is said once in the log, when its
    // first file is about to be written.
    QFile blocker(path("not a folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const bool can_make : {true, false}) {
        const QString folder = path(can_make ? "gone/out" : "not a folder/out");
        window->output_dir = folder;
        window->file_list->clear();
        window->file_list->addItems({path("a.wav"), path("c.wav")});
        QVERIFY(run_batch(*window, *watcher));
        const QStringList lines = log_lines(*window);
        QCOMPARE(QFileInfo(folder).isDir(), can_make);
        QCOMPARE(lines.filter(QRegularExpression("^Could not create the output folder")).size(), can_make ? 0 : 1);
        if (can_make) {
            QCOMPARE(lines.last(), QStringLiteral("Done: 2 converted."));
            continue;
        }
        QCOMPARE(lines.at(2), QStringLiteral("--- Starting file 1/2: a.wav ---"));
        QVERIFY2(lines.at(3).startsWith("Could not create the output folder " + QDir::toNativeSeparators(folder) + ": "),
                 qPrintable(lines.join('\n')));
        QCOMPARE(lines.filter(failure_mark + " a_encoded.mp3: Could not create the output folder: ").size(), 1);
        QCOMPARE(lines.last(), QStringLiteral("Done: 2 failed."));
    }
}

void TestWindowBatch::closing_during_a_batch_asks_first_data()
{
    // How the question is answered: the button clicked (none: the box is closed some
    // other way, as by Escape), and whether the batch then stops and the window closes.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("stops");
    QTest::newRow("Stop and Close") << "stop_and_close_btn" << true;
    QTest::newRow("Keep Converting") << "keep_converting_btn" << false;
    QTest::newRow("box closed without an answer") << "" << false;
}

void TestWindowBatch::closing_during_a_batch_asks_first()
{
    QFETCH(QString, answer);
    QFETCH(bool, stops);

    watcher->close_answer = answer;
    window->file_list->addItems({path("slow.wav"), path("a.wav")});
    window->encode_btn->click();
    QVERIFY(wait_for_status("Encoding file 1/2: slow.wav"));
    const qint64 child = wait_for_slow_run();
    QVERIFY(child > 0);

    // The close is put off; nothing waits for the worker meanwhile.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(watcher->boxes.size(), 1, 10000);
    const ShownBox question = watcher->boxes.first();
    QCOMPARE(question.title, QStringLiteral("Tarnwhistle"));
    QCOMPARE(question.text, QStringLiteral("A batch is running. Stop it and close Tarnwhistle?"));
    QCOMPARE(question.parent, window.get());

    if (!stops) {
        // The batch goes on as if nothing had happened.
        QTest::qWait(200);
        QVERIFY(window->isVisible());
        QVERIFY(window->batch_running());
        QVERIFY(!window->encoding_thread->cancelled());
        QVERIFY(!support::process_gone(child));
        QVERIFY(window->cancel_btn->isEnabled());
        // A second close asks again; this time the batch is stopped.
        watcher->close_answer = QStringLiteral("stop_and_close_btn");
        QVERIFY(!window->close());
        QTRY_COMPARE_WITH_TIMEOUT(watcher->boxes.size(), 2, 10000);
    }
    QVERIFY(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000));
    QVERIFY(window->encoding_thread->isFinished());
    QVERIFY(support::process_gone(child));
    QCOMPARE(stand_in::runs(dir.path()).size(), 1);
    QCOMPARE(log_lines(*window).mid(3),
             (QStringList{"Cancelling encoding...", failure_mark + " slow_encoded.mp3: Cancelled by user",
                          "Completed 1/2 files", "Done: 1 cancelled, 1 not started (cancelled)."}));
    // The window went away without the "Complete" box.
    QTest::qWait(50);
    QCOMPARE(watcher->count(QStringLiteral("Complete")), 0);

    // Once idle, a close is a plain close.
    window->show();
    QVERIFY(window->close());
}

void TestWindowBatch::ending_session_closes_without_asking()
{
    window->file_list->addItems({path("slow.wav"), path("a.wav")});
    window->encode_btn->click();
    const qint64 child = wait_for_slow_run();
    QVERIFY(child > 0);

    // What the system's request to end the application calls.
    window->stop_and_close();
    QVERIFY(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000));
    QVERIFY(support::process_gone(child));
    QVERIFY(watcher->boxes.isEmpty());
    QCOMPARE(log_lines(*window).last(), QStringLiteral("Done: 1 cancelled, 1 not started (cancelled)."));
}

void TestWindowBatch::close_question_keys_keep_converting_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Return takes the default button and Escape the escape button: a key pressed without
// looking at the question never ends a night's batch.
void TestWindowBatch::close_question_keys_keep_converting()
{
    QFETCH(int, key);
    // The keys answer the question here, not the watcher.
    watcher->close_answer = ModalWatcher::leave_it;
    window->file_list->addItems({path("slow.wav"), path("a.wav")});
    window->encode_btn->click();
    const qint64 child = wait_for_slow_run();
    QVERIFY(child > 0);

    QVERIFY(!window->close());
    QMessageBox *question = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (question = window->findChild<QMessageBox *>(QStringLiteral("close_question"))) && question->isVisible(),
        10000);
    QPointer<QMessageBox> asked(question);
    QTest::keyClick(question, Qt::Key(key));
    QTRY_VERIFY_WITH_TIMEOUT(!asked || !asked->isVisible(), 10000);
    QTest::qWait(200);
    QVERIFY(window->isVisible());
    QVERIFY(window->batch_running());
    QVERIFY(!window->encoding_thread->cancelled());
    QVERIFY(!support::process_gone(child));

    window->cancel_encoding();
    QTRY_VERIFY_WITH_TIMEOUT(!window->batch_running(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(watcher->count(QStringLiteral("Complete")), 1, 30000);
}

void TestWindowBatch::session_end_closes_without_a_question()
{
    window->set_session_ending([] { return true; });
    window->file_list->addItems({path("slow.wav"), path("a.wav")});
    window->encode_btn->click();
    const qint64 child = wait_for_slow_run();
    QVERIFY(child > 0);

    QVERIFY(!window->close());
    QVERIFY(window->encoding_thread->cancelled());
    QVERIFY(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000));
    QVERIFY(support::process_gone(child));
    QVERIFY(watcher->boxes.isEmpty());
    QCOMPARE(log_lines(*window).last(), QStringLiteral("Done: 1 cancelled, 1 not started (cancelled)."));
}

void TestWindowBatch::closing_during_a_batch_ends_the_process_cleanly()
{
    // The application's own sequence in a child process: the window is closed while
    // FFmpeg runs; the event loop must end with 0 and leave no FFmpeg behind.
    QProcess app;
    app.setProgram(QStringLiteral(CLOSE_HELPER));
    app.setArguments({path("slow.wav")});
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(env);
    app.start();
    QVERIFY(app.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return stand_in::slow_pid(dir.path()) > 0 || app.state() == QProcess::NotRunning; },
                            20000));
    QVERIFY2(stand_in::slow_pid(dir.path()) > 0, "the batch never reached FFmpeg");
    const qint64 child = stand_in::slow_pid(dir.path());

    // The application closes its window the moment FFmpeg runs, and may have ended
    // before this process looked: its end may already have come through the event
    // loop above, and waitForFinished() answers false for a process already ended.
    if (!QTest::qWaitFor([&] { return app.state() == QProcess::NotRunning; }, 30000)) {
        app.kill();
        app.waitForFinished();
        QFAIL("the application did not end after its window was closed");
    }
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    QVERIFY(QTest::qWaitFor([&] { return support::process_gone(child); }, 5000));
}

// With ffmpeg missing every job ends at once, so notifications pile up faster than the
// window handles them; the handlers' event processing must not nest once per queued
// notification (that overflowed the stack).
void TestWindowBatch::thousands_of_jobs_ending_at_once()
{
    const QByteArray saved_path = qgetenv("PATH");
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // No guard is needed here: there is no check between this line and the one that puts the path
    // back.
    qputenv("PATH", QFile::encodeName(empty.path()));

    // Hidden, so that painting does not dominate; the notifications queue up the same.
    window->hide();
    const int total = 20000;
    QStringList files;
    for (int i = 0; i < total; ++i)
        files << path(QStringLiteral("clip%1.wav").arg(i));
    // None of these files is created. With no ffmpeg to be found, the jobs end before an input
    // would matter.
    window->file_list->addItems(files);
    // The result is kept and checked only after PATH has been restored, because a failed QVERIFY
    // would return with the empty folder still in place.
    const bool finished = run_batch(*window, *watcher, 120000);
    qputenv("PATH", saved_path);
    QVERIFY(finished);

    const QStringList lines = log_lines(*window);
    // Two opening lines, three lines per file and the summary: 2 + 3 * 20000 + 1 = 60003. A
    // notification lost or handled twice would change the number.
    QCOMPARE(lines.size(), 2 + 3 * total + 1);
    QCOMPARE(lines.at(lines.size() - 3),
             failure_mark + QStringLiteral(" clip%1_encoded.mp3: FFmpeg not found. Please install FFmpeg and add it to PATH.")
                                .arg(total - 1));
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("Completed %1/%1 files").arg(total));
    QCOMPARE(lines.last(), QStringLiteral("Done: %1 failed.").arg(total));
    QCOMPARE(window->progress_bar->value(), total);
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
}

void TestWindowBatch::files_at_once_box()
{
    QSpinBox *box = window->files_at_once_spin;
    QCOMPARE(box->objectName(), QStringLiteral("files_at_once_spin"));
    QCOMPARE(box->value(), 1);
    QCOMPARE(box->minimum(), 1);
    // The lower bound of 1 keeps the expected maximum from falling below the box's minimum,
    // whatever idealThreadCount() reports.
    QCOMPARE(box->maximum(), std::max(QThread::idealThreadCount(), 1));
    QVERIFY(box->toolTip().contains(QLatin1String("video")));
    // Named by its label, which its Alt+letter reaches.
    bool labelled = false;
    // A label has no name to look it up by here, so the window's labels are searched for one that
    // has both this text and the box as its buddy. The ampersand marks the letter for Alt.
    for (QLabel *label : window->findChildren<QLabel *>())
        labelled = labelled || (label->buddy() == box && label->text() == QStringLiteral("Files &at once:"));
    QVERIFY(labelled);
    QVERIFY(!box->accessibleDescription().isEmpty());
}

void TestWindowBatch::several_files_at_once_data()
{
    QTest::addColumn<int>("at_once");
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
}

// The counts, the entries' states, the log and the "Complete" box with several files
// at once, however their children overlap: each file's lines together, every file
// counted once, "Completed k/N" counting up in the order the files ended.
void TestWindowBatch::several_files_at_once()
{
    QFETCH(int, at_once);
    const QStringList names{"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav"};
    for (const QString &name : names)
        window->file_list->addItem(path(name));
    // The box's limit is the machine's cores (files_at_once_box); what is tested here is
    // the count's way from the box to the batch, on a machine of any size.
    window->files_at_once_spin->setMaximum(std::max(window->files_at_once_spin->maximum(), at_once));
    window->files_at_once_spin->setValue(at_once);
    window->encode_btn->click();
    QVERIFY(!window->files_at_once_spin->isEnabled());
    QCOMPARE(window->controller->files_at_once(), at_once);
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 30000));

    const QStringList lines = log_lines(*window);
    QCOMPARE(lines.size(), 2 + 3 * names.size() + 1);
    QStringList started;
    for (int block = 0; block < names.size(); ++block) {
        const int at = 2 + 3 * block;
        const QString start = lines.at(at);
        QVERIFY2(start.startsWith(QLatin1String("--- Starting file ")), qPrintable(lines.join(QLatin1Char('\n'))));
        const QString name = start.section(QStringLiteral(": "), 1).chopped(4);
        started << name;
        const QString output = QFileInfo(name).completeBaseName() + QStringLiteral("_encoded.mp3");
        QVERIFY2(lines.at(at + 1).contains(output), qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.at(at + 2), QStringLiteral("Completed %1/%2 files").arg(block + 1).arg(names.size()));
    }
    started.sort();
    QCOMPARE(started, names);
    QCOMPARE(lines.last(), QStringLiteral("Done: 5 converted, 1 failed."));
    QCOMPARE(window->batch_outcome().converted, 5);
    QCOMPARE(window->batch_outcome().failed, 1);
    const QList<EntryState> &states = window->controller->file_statuses();
    for (int row = 0; row < names.size(); ++row)
        QCOMPARE(states.at(row).kind, row == 1 ? EntryState::Kind::failed : EntryState::Kind::converted);
    QCOMPARE(watcher->boxes.size(), 1);
    QCOMPARE(watcher->boxes.first().informative,
             QStringLiteral("5 converted, 1 failed.\n\nb_encoded.mp3: Invalid data found when processing input"));
    QCOMPARE(window->progress_bar->value(), window->progress_bar->maximum());
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
    QVERIFY(window->files_at_once_spin->isEnabled());
    QCOMPARE(window->files_at_once_spin->value(), at_once);
}

// Cancel with several children running: every one stops at once, each file cancelled
// is counted once, the file that never started as not started, and one "Complete" box.
void TestWindowBatch::cancel_with_several_files_running()
{
    const QStringList names{"a-progress.wav", "b-progress.wav", "c-progress.wav", "d.wav"};
    for (const QString &name : names)
        window->file_list->addItem(path(name));
    window->files_at_once_spin->setMaximum(std::max(window->files_at_once_spin->maximum(), 3));
    window->files_at_once_spin->setValue(3);
    window->encode_btn->click();
    QVERIFY(QTest::qWaitFor([&] { return window->controller->running_count() == 3; }, 20000));
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding 3 files, from file 1/4: a-progress.wav"));
    const QList<EntryState> &states = window->controller->file_statuses();
    for (int row = 0; row < 3; ++row)
        QCOMPARE(states.at(row).kind, EntryState::Kind::converting);
    QCOMPARE(states.at(3).kind, EntryState::Kind::waiting);
    // The three children are running (each has said so) before the cancel ends them.
    QVERIFY(QTest::qWaitFor([&] { return stand_in::runs(dir.path()).size() == 3; }, 20000));

    window->cancel_btn->click();
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 30000));
    QCOMPARE(window->batch_outcome().cancelled, 3);
    QCOMPARE(log_lines(*window).last(), QStringLiteral("Done: 3 cancelled, 1 not started (cancelled)."));
    QCOMPARE(stand_in::runs(dir.path()).size(), 3);
    QCOMPARE(watcher->boxes.size(), 1);
    QCOMPARE(window->progress_bar->value(), window->progress_bar->maximum());
}

// These tests use widgets, so they need the application object that QTEST_MAIN creates. The
// include after it brings in the code moc generates for a class with Q_OBJECT that is defined in a
// .cpp file.
QTEST_MAIN(TestWindowBatch)
#include "test_window_batch.moc"
