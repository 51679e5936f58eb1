// SPDX-License-Identifier: GPL-3.0-or-later
// Folders in, folders out, through the window against the stand-in ffmpeg: "Add
// Folder..." and drops remember their folder; "Keep the folders' layout" off at every
// start, usable only with an output folder and held during a batch; a batch that keeps
// the layout says in its log where each folder went; the files that cannot be written
// are named in one box before anything starts, and either nothing starts or they are
// not run; "Retry Failed" writes into the same folders of the layout.

#include "tests/support/stand_in.h"
#include "tests/ui/window_test_support.h"
#include "ui/queue/file_list_filler.h"
#include "ui/queue/file_list_panel.h"
#include "ui/queue/queue_entry.h"

#include <QFileDialog>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Kind = EntryState::Kind;

class TestWindowFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void the_check_box();
    void add_folder_dialog();
    void batch_with_the_layout_kept();
    void files_that_cannot_be_written_data();
    void files_that_cannot_be_written();
    void retry_writes_into_the_layout();

private:
    // Native separators, because the results are compared with the paths the window lists, logs
    // and shows in its boxes.
    QString in(const QString &name) const { return QDir::toNativeSeparators(dir->filePath(name)); }
    void add_folder(const QString &folder);
    QStringList outputs() const;

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<EncoderWindow> window;
    std::unique_ptr<ModalWatcher> watcher;
    QByteArray saved_path;
};

// The tree is built so that names collide: CD1, CD2 and Backup/Album each hold an "01 Intro.wav",
// and two folders are called Album. Scans stays empty, to show that a folder without media files
// leaves no trace in the output.
void TestWindowFolders::init()
{
    saved_path = qgetenv("PATH");
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(stand_in::install(dir->filePath(QStringLiteral("bin"))));
    QVERIFY(stand_in::set_orders(dir->filePath(QStringLiteral("bin")), QStringLiteral("output encoded\\n\n")));
    for (const char *name : {"Music/Album/CD1/01 Intro.wav", "Music/Album/CD2/01 Intro.wav", "Backup/Album/01 Intro.wav",
                             "Music/Album/CD2/bad.wav", "Music/Other/x.wav"}) {
        // QFile does not create missing parent folders, so they are made first.
        QVERIFY(QDir().mkpath(QFileInfo(in(QString::fromUtf8(name))).absolutePath()));
        QFile file(in(QString::fromUtf8(name)));
        // Opening for writing creates the file; an empty one is all these tests need.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(in("Music/Album/Scans")) && QDir().mkpath(in("out")));
    window = std::make_unique<EncoderWindow>();
    watcher = std::make_unique<ModalWatcher>();
    window->show();
}

// The window goes before the folder it works in, and PATH is restored last, once nothing of the
// test is left to use it.
void TestWindowFolders::cleanup()
{
    window.reset();
    watcher.reset();
    dir.reset();
    qputenv("PATH", saved_path);
}

// Adds a folder through the real button and returns once the list has been filled. The folder must
// hold at least one file that gets listed, or the wait runs into its timeout.
void TestWindowFolders::add_folder(const QString &folder)
{
    // The folder is captured by value because the handler stays set in the watcher after this
    // function has returned.
    watcher->on_dialog = [folder](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(files);
        files->setDirectory(folder);
        dialog->accept();
    };
    const int before = window->file_list->count();
    QTest::mouseClick(window->file_panel->add_folder_btn, Qt::LeftButton);
    // The list fills after the dialog has closed, so a higher count alone could be a half-filled
    // list; filling() must have ended too.
    QTRY_VERIFY_WITH_TIMEOUT(window->file_list->count() > before && !window->file_panel->filling(), 30000);
}

// The files under the output folder, relative to it.
QStringList TestWindowFolders::outputs() const
{
    // Only files are collected, so an empty folder in the output would not show here and needs a
    // check of its own.
    QStringList found;
    QDirIterator it(dir->filePath(QStringLiteral("out")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir->filePath(QStringLiteral("out"))).relativeFilePath(it.next());
    // QDirIterator promises no order; sorting lets the tests compare with a fixed list.
    found.sort();
    return found;
}

void TestWindowFolders::the_check_box()
{
    QCheckBox *check = window->mirror_folders_check;
    QCOMPARE(check->objectName(), QStringLiteral("mirror_folders_check"));
    QCOMPARE(check->text(), QStringLiteral("Keep the folders' layout"));
    QVERIFY(!check->accessibleDescription().isEmpty());
    // Off at every start, and only for an output folder.
    QVERIFY(!check->isChecked());
    QVERIFY(!check->isEnabled());
    watcher->on_dialog = [this](QDialog *dialog) {
        qobject_cast<QFileDialog *>(dialog)->setDirectory(dir->filePath(QStringLiteral("out")));
        dialog->accept();
    };
    window->select_output_dir();
    QVERIFY(check->isEnabled());
    check->setChecked(true);
    // Taking the output folder away disables the box. The tick set just before is not set again
    // below, so the last check of this test also shows that it outlives the reset and the batch.
    QTest::mouseClick(window->reset_output_dir_btn, Qt::LeftButton);
    QVERIFY(!check->isEnabled());
    window->select_output_dir();
    QVERIFY(check->isEnabled());

    // Held during a batch.
    QVERIFY(stand_in::set_orders(dir->filePath(QStringLiteral("bin")), QStringLiteral("hang 60\n")));
    window->file_list->addItem(in("Music/Other/x.wav"));
    // The hang order keeps the job from ending by itself, so the batch is still running when the
    // box is checked; cancelling then ends it.
    window->encode_btn->click();
    QVERIFY(window->batch_running());
    QVERIFY(!check->isEnabled());
    window->cancel_btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window->batch_running(), 30000);
    QVERIFY(check->isEnabled());
    QVERIFY(check->isChecked());
}

void TestWindowFolders::add_folder_dialog()
{
    QString title;
    watcher->on_dialog = [&](QDialog *dialog) {
        title = dialog->windowTitle();
        QCOMPARE(dialog->parentWidget(), window.get());
        // A rejected dialog must leave the list empty, which is checked before anything is really
        // added.
        dialog->reject();
    };
    QTest::mouseClick(window->file_panel->add_folder_btn, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Select a Folder of Media Files"));
    QCOMPARE(window->file_list->count(), 0);

    add_folder(dir->filePath(QStringLiteral("Music/Album")));
    window->file_list->addItem(in("Music/Other/x.wav"));
    const QList<ListedFile> files = window->file_panel->listed_files();
    QStringList listed;
    // Path and root are joined so that one comparison covers both. Files from the folder carry
    // Music/Album as their root, not their own CD folder; the one added by itself has an empty
    // root.
    for (const ListedFile &file : files)
        listed << file.path + QStringLiteral(" | ") + file.root;
    QCOMPARE(listed, (QStringList{in("Music/Album/CD1/01 Intro.wav") + " | " + in("Music/Album"),
                                  in("Music/Album/CD2/01 Intro.wav") + " | " + in("Music/Album"),
                                  in("Music/Album/CD2/bad.wav") + " | " + in("Music/Album"),
                                  in("Music/Other/x.wav") + " | "}));
}

void TestWindowFolders::batch_with_the_layout_kept()
{
    // Two folders of one name, dropped together; a file added on its own.
    window->file_panel->filler->add_dropped({QUrl::fromLocalFile(dir->filePath(QStringLiteral("Music/Album"))),
                                             QUrl::fromLocalFile(dir->filePath(QStringLiteral("Backup/Album")))});
    // Three files come from Music/Album and one from Backup/Album, which makes four.
    QTRY_VERIFY_WITH_TIMEOUT(window->file_list->count() == 4 && !window->file_panel->filling(), 30000);
    // This file has no root, so even with the layout kept it lands directly in the output folder,
    // as x_encoded.mp3.
    window->file_list->addItem(in("Music/Other/x.wav"));
    window->output_dir = dir->filePath(QStringLiteral("out"));
    window->mirror_folders_check->setChecked(true);

    // The second round finds the first round's folders already there. It must still choose "Album"
    // and "Album (2)" as before, and the unchanged list of outputs shows that no further copies
    // appear beside them.
    for (int round = 1; round <= 2; ++round) {
        QVERIFY(run_batch(*window, *watcher));
        // The same drop, the same places, at every run.
        const QStringList lines = log_lines(*window);
        QCOMPARE(lines.mid(2, 2), (QStringList{"Files from " + in("Music/Album") + " go to " + in("out/Album (2)"),
                                               "Files from " + in("Backup/Album") + " go to " + in("out/Album")}));
        QCOMPARE(lines.last(), QStringLiteral("Done: 5 converted."));
        QCOMPARE(outputs(), (QStringList{"Album (2)/CD1/01 Intro_encoded.mp3", "Album (2)/CD2/01 Intro_encoded.mp3",
                                         "Album (2)/CD2/bad_encoded.mp3", "Album/01 Intro_encoded.mp3",
                                         "x_encoded.mp3"}));
        // No folder for a folder without media files.
        QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("out/Album (2)/Scans"))));
    }
    // Without the layout, the outputs go flat again: the discs' files clash.
    window->mirror_folders_check->setChecked(false);
    watcher->plan_answer = QStringLiteral("go_back_btn");
    window->encode_btn->click();
    QTRY_COMPARE(watcher->count(QStringLiteral("Files That Cannot Be Written")), 1);
    QVERIFY(!window->batch_running());
    QCOMPARE(watcher->boxes.last().text,
             QStringLiteral("These files of the batch cannot be written as planned, and would not be converted:"));
    // All three "01 Intro.wav" would now become 01 Intro_encoded.mp3 in one folder. The first in
    // the list, from CD1, keeps the name; the two after it are refused, and each line names the
    // CD1 file as the one it clashes with.
    QCOMPARE(watcher->boxes.last().informative,
             in("Music/Album/CD2/01 Intro.wav") + ": another file of this batch writes the same output ("
                 + in("Music/Album/CD1/01 Intro.wav") + ")\n" + in("Backup/Album/01 Intro.wav")
                 + ": another file of this batch writes the same output (" + in("Music/Album/CD1/01 Intro.wav")
                 + ")");
}

void TestWindowFolders::files_that_cannot_be_written_data()
{
    // The button that answers the box, and the output folder: one inside the dropped
    // folder, where the layout would be copied into itself, or one where a file's
    // output name would be too long while it is written.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("out_dir");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("refused");

    // Qt Test calls this function before init() has made the temporary folder, so the rows hold
    // relative paths and a %1 that the test itself fills in.
    const QString inside = QStringLiteral("its output would be written inside %1, among the files this batch converts");
    QTest::newRow("go back: nothing starts") << "go_back_btn" << "Music/converted" << inside << 6;
    // No button goes by the name "-"; this row stands for a box that is closed without a choice.
    QTest::newRow("closed without a button: nothing starts") << "-" << "Music/converted" << inside << 6;
    QTest::newRow("go on: none of them run") << "go_on_btn" << "Music/converted" << inside << 6;
    // Here %1 takes the file's long stem instead of a folder, and only that one file is refused.
    QTest::newRow("go on: the rest run") << "go_on_btn" << "out"
                                         << QStringLiteral("the name \u201c%1_encoded.mp3\u201d is too long for the "
                                                           "output's file system")
                                         << 1;
}

void TestWindowFolders::files_that_cannot_be_written()
{
    QFETCH(QString, answer);
    QFETCH(QString, out_dir);
    QFETCH(QString, reason);
    QFETCH(int, refused);
    // A name that fits as the input's, but not with "_encoded" and the unfinished marker.
    const QString long_stem(240, QLatin1Char('n'));
    // With ".wav" the name has 244 characters, and the finished output's would have 252, both
    // within the usual limit of 255; the marker for an unfinished file takes it over. It must
    // exist before the folder is added, to be listed with the rest.
    QFile long_one(in("Music/Album/CD1/" + long_stem + ".wav"));
    QVERIFY(long_one.open(QIODevice::WriteOnly));
    long_one.close();
    add_folder(dir->filePath(QStringLiteral("Music")));
    window->file_list->addItem(in("Backup/Album/01 Intro.wav"));
    // Four files of the tree under Music, the long one and the one from Backup. With the output
    // inside Music all six are refused, the Backup file too, since its output would also land
    // there.
    QCOMPARE(window->file_list->count(), 6);
    window->output_dir = dir->filePath(out_dir);
    window->mirror_folders_check->setChecked(true);
    watcher->plan_answer = answer;

    window->encode_btn->click();
    QTRY_COMPARE(watcher->count(QStringLiteral("Files That Cannot Be Written")), 1);
    const ShownBox box = watcher->boxes.first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    const QString first = refused == 1 ? long_one.fileName() : window->file_list->item(0)->text();
    QVERIFY2(box.informative.startsWith(first + ": " + reason.arg(refused == 1 ? long_stem : in("Music"))),
             qPrintable(box.informative));
    // One line for each refused file with no break after the last: six files give five breaks.
    QCOMPARE(box.informative.count('\n'), refused - 1);
    // Going back and closing the box must both leave no trace: an empty log, no file states and no
    // output folder created.
    if (answer != QLatin1String("go_on_btn")) {
        QVERIFY(!window->batch_running());
        QCOMPARE(window->log_text->toPlainText(), QString());
        QVERIFY(window->controller->file_statuses().isEmpty());
        QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("Music/converted"))));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(watcher->count(QStringLiteral("Complete")) == 1, 30000);
    const QList<EntryState> &states = window->controller->file_statuses();
    QCOMPARE(states.size(), 6);
    // In CD1 "01 Intro.wav" is listed before the long name, so the long file is in row 1; when all
    // are refused, row 0 serves as well.
    const int row = refused == 1 ? 1 : 0;
    QCOMPARE(states.at(row).kind, Kind::not_run);
    // Ten characters end just before the %1 in the long-name reason, so the unfilled text can be
    // compared as it is.
    QVERIFY2(states.at(row).short_text().startsWith("Not run: " + reason.left(10)),
             qPrintable(states.at(row).short_text()));
    int not_run = 0;
    for (const EntryState &state : states)
        not_run += state.kind == Kind::not_run ? 1 : 0;
    QCOMPARE(not_run, refused);
    QCOMPARE(log_lines(*window).last(), refused == 1 ? QStringLiteral("Done: 5 converted, 1 skipped.")
                                                     : QStringLiteral("Done: 6 skipped."));
    QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("Music/converted/Music"))));
    // Not tried again.
    QVERIFY(!window->retry_btn->isEnabled());
}

void TestWindowFolders::retry_writes_into_the_layout()
{
    // The section for bad.wav makes that one job fail with an error text and exit code 1, while
    // the other two files are converted.
    QVERIFY(stand_in::set_orders(dir->filePath(QStringLiteral("bin")),
                                 QStringLiteral("output encoded\\n\n[bad.wav]\nstderr {input}: Permission denied\\n\nexit 1\n")));
    add_folder(dir->filePath(QStringLiteral("Music/Album")));
    window->output_dir = dir->filePath(QStringLiteral("out"));
    window->mirror_folders_check->setChecked(true);
    QVERIFY(run_batch(*window, *watcher));
    QCOMPARE(log_lines(*window).last(), QStringLiteral("Done: 2 converted, 1 failed."));
    QVERIFY(window->retry_btn->isEnabled());

    // Its layout stays with the batch, whatever the window says now.
    window->mirror_folders_check->setChecked(false);
    // With the failing section gone, the same file succeeds when it is run again.
    QVERIFY(stand_in::set_orders(dir->filePath(QStringLiteral("bin")), QStringLiteral("output encoded\\n\n")));
    // The first batch has already shown its "Complete" box, so the wait below looks for one more
    // than before.
    const int before = watcher->count(QStringLiteral("Complete"));
    window->retry_btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(watcher->count(QStringLiteral("Complete")) > before, 30000);
    const QStringList lines = log_lines(*window);
    QCOMPARE(lines.at(2), "Files from " + in("Music/Album") + " go to " + in("out/Album"));
    QCOMPARE(lines.last(), QStringLiteral("Done: 1 converted."));
    // The retried file joins the two from the first batch in Album/CD2, although the box is now
    // unticked; a flat output would have been bad_encoded.mp3 directly in the output folder.
    QCOMPARE(outputs(), (QStringList{"Album/CD1/01 Intro_encoded.mp3", "Album/CD2/01 Intro_encoded.mp3",
                                     "Album/CD2/bad_encoded.mp3"}));
}

QTEST_MAIN(TestWindowFolders)
#include "test_window_folders.moc"
