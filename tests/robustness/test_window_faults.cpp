// SPDX-License-Identifier: GPL-3.0-or-later
// The window with a messy batch and the real FFmpeg: every file ends with its own
// line in the log, a success or a failure in FFmpeg's words; a batch into a read-only
// folder ends with a box that says why; names that look like markup are shown as the
// text they are.
#include "fault_support.h"
#include "tests/ui/window_test_support.h"

#include "ui/window/encoder_window.h"
#include "tests/support/test_media.h"

#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

class TestWindowFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void messy_batch_logs_a_line_per_file();
    void read_only_output_folder_is_named_in_the_box();
    void names_that_look_like_markup_are_shown_as_text();

private:
    QString path(const QString &name) const { return dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ModalWatcher> watcher;
    std::unique_ptr<EncoderWindow> window;
};

void TestWindowFaults::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "ffmpeg is not installed");
}

void TestWindowFaults::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    watcher = std::make_unique<ModalWatcher>();
    window = std::make_unique<EncoderWindow>();
    window->show();
}

void TestWindowFaults::cleanup()
{
    window.reset();
    watcher.reset();
    dir.reset();
}

void TestWindowFaults::messy_batch_logs_a_line_per_file()
{
    struct File {
        QString name;
        QString content; // "tone", "text" or "vanished"
        QString result;  // the start of the result line after the mark and output name
    };
    const QList<File> files = {
        {"good tone.wav", "tone", "Success"},
        {"notes.wav", "text", "FFmpeg error: "},
        {"<b>bold & <i>it's.wav", "tone", "Success"},
        {"vanished.wav", "vanished", "FFmpeg error: "},
        {"-dash $(x) \"q\".wav", "tone", "Success"},
    };
    const QMap<QString, QString> words = {{"text", "Invalid data found when processing input"},
                                          {"vanished", "No such file or directory"}};
    for (const File &file : files) {
        const QString input = path(file.name);
        if (file.content == "text")
            QVERIFY(support::write_file(input, "not sound at all\n"));
        else
            QVERIFY(support::make_tone(input));
        window->file_list->addItem(input);
    }
    QVERIFY(QFile::remove(path("vanished.wav")));

    QVERIFY(run_batch(*window, *watcher));

    // Each file's block runs from its start line to its count line; a failure's
    // message may span several lines within it.
    const QString log = window->log_text->toPlainText();
    const int total = int(files.size());
    qsizetype from = 0;
    for (int k = 1; k <= total; ++k) {
        const File &file = files.at(k - 1);
        const QString start = QStringLiteral("--- Starting file %1/%2: %3 ---\n").arg(k).arg(total).arg(file.name);
        const QString count = QStringLiteral("\nCompleted %1/%2 files").arg(k).arg(total);
        const qsizetype begin = log.indexOf(start, from);
        QVERIFY2(begin >= 0, qPrintable(QStringLiteral("no start line for %1 in:\n%2").arg(file.name, log)));
        const qsizetype end = log.indexOf(count, begin);
        QVERIFY2(end >= 0, qPrintable(QStringLiteral("no count line for %1 in:\n%2").arg(file.name, log)));
        const QString block = log.mid(begin + start.size(), end - begin - start.size());
        const QString stem = file.name.left(file.name.lastIndexOf('.'));
        const QString mark = file.result == "Success" ? QStringLiteral("\u2713") : QStringLiteral("\u2717");
        QVERIFY2(block.startsWith(mark + ' ' + stem + "_encoded.mp3: " + file.result), qPrintable(block));
        if (words.contains(file.content))
            QVERIFY2(block.contains(words[file.content]), qPrintable(block));
        if (file.result == "Success")
            QCOMPARE(fault::audio_codec_of(path(stem + "_encoded.mp3")), QStringLiteral("mp3"));
        from = end;
    }
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
    QCOMPARE(watcher->count("Complete"), 1);
}

void TestWindowFaults::read_only_output_folder_is_named_in_the_box()
{
    const QStringList inputs{path("in/tone.wav"), path("in/second tone.wav")};
    QVERIFY(QDir().mkpath(path("in")));
    for (const QString &input : inputs)
        QVERIFY(support::make_tone(input));
    const QString out_dir = path("read-only");
    // As root, permission bits do not keep anything from writing: only a read-only
    // file system does.
    fault::SmallFileSystem fs(out_dir, "size=64k");
    if (!fs.mounted())
        QSKIP(qPrintable("cannot mount a read-only tmpfs here (" + fs.why_not() + ")"));
    QVERIFY(fs.make_read_only());

    window->file_list->addItems(inputs);
    window->output_dir = out_dir;
    QVERIFY(run_batch(*window, *watcher));

    QCOMPARE(log_lines(*window).last(), QStringLiteral("Done: 2 failed."));
    QCOMPARE(watcher->boxes.size(), 1);
    const QStringList lines = watcher->boxes.first().informative.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.mid(0, 2), (QStringList{"2 failed.", ""}));
    // FFmpeg's words after the name; the path it puts in front is the output's own.
    const QStringList names{"tone_encoded.mp3", "second tone_encoded.mp3"};
    for (int i = 0; i < names.size(); ++i) {
        const QString line = lines.at(2 + i);
        QVERIFY2(line.startsWith(names.at(i) + ": ") && line.endsWith("Read-only file system"), qPrintable(line));
        QVERIFY2(!line.contains(out_dir), qPrintable(line));
    }
    QVERIFY(QDir(out_dir).isEmpty());
}

void TestWindowFaults::names_that_look_like_markup_are_shown_as_text()
{
    // The file being encoded, as the worker's notification names it.
    const QString name = QStringLiteral("<h1>Big <img src=\"x.png\"> &amp; <b>bold.wav");
    window->on_job_started(2, 3, name);
    QCOMPARE(window->status_label->text(), "Encoding file 2/3: " + name);
    QCOMPARE(shown_text(window->status_label), "Encoding file 2/3: " + name);

    // A chosen output directory with such a name.
    const QString chosen = path("<i>out & <u>more");
    QVERIFY(QDir().mkpath(chosen));
    watcher->on_dialog = [&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(files);
        files->setDirectory(chosen);
        dialog->accept();
    };
    window->select_output_dir();
    QVERIFY(window->output_dir.has_value());
    QCOMPARE(QDir(*window->output_dir), QDir(chosen));
    QCOMPARE(shown_text(window->output_dir_label), *window->output_dir);
}

QTEST_MAIN(TestWindowFaults)
#include "test_window_faults.moc"
