// SPDX-License-Identifier: GPL-3.0-or-later
// What the window offers beyond its buttons: dropping files and folders on the file
// list, the Delete key, the start-up line when ffmpeg cannot be found, tooltips and
// the keyboard's tab order.

#include "engine/job/format_rules.h"
#include "engine/files/media_files.h"
#include "tests/support/stand_in.h"
#include "ui/queue/file_list_panel.h"
#include "ui/window/encoder_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// A widget as the tab-order lists name it: its objectName, else a button's text.
QString describe(const QWidget *widget)
{
    // A null widget gets a name of its own, so a moment without keyboard focus appears as "(none)"
    // in a failed tab-order comparison.
    if (!widget)
        return QStringLiteral("(none)");
    // The object name wins over the text. An entry such as "Add Files" in the expected orders
    // therefore belongs to a button without an object name, and giving it one would change the
    // name reported here.
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    // Falling back to the class name lets an unexpected stop still be recognised in the failure
    // text.
    return QString::fromLatin1(widget->metaObject()->className());
}

// Copies the texts in row order, so a whole list can be compared in one step, duplicates and order
// included.
QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A drag over the viewport as a file manager sends it: enter, move, then the drop.
// Qt delivers the drop only where the enter was accepted.
struct DragResult {
    // The three flags stay false unless a handler accepts the event concerned, because Qt creates
    // drag and drop events as ignored.
    bool entered = false;
    bool moved = false;
    bool dropped = false;
    // The action left in the drop event after the handler ran. This is what the source of a drag
    // would act on.
    Qt::DropAction action = Qt::IgnoreAction;
    // The action Qt suggested from the offered actions and the modifier keys, before any handler
    // had a say.
    Qt::DropAction proposed = Qt::IgnoreAction;
};

// Plays one complete drag by sending the three events synchronously. When it returns the handlers
// have run, but entries may still be arriving in the list, so callers wait before they compare.
// The flags and actions are handed back unjudged, which lets the same helper serve refused drags
// too.
DragResult drag_and_drop(QWidget *viewport, const QMimeData *mime, Qt::DropActions possible,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    DragResult result;
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, possible, mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &enter);
    result.entered = enter.isAccepted();
    QDragMoveEvent move(at, possible, mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &move);
    result.moved = move.isAccepted();
    QDropEvent drop(QPointF(at), possible, mime, Qt::LeftButton, modifiers);
    // The proposal is fixed when the event is built: with copy and move both offered, Shift turns
    // it into a move. The final action is read only after sending, since the handler may choose
    // another.
    result.proposed = drop.proposedAction();
    QApplication::sendEvent(viewport, &drop);
    result.dropped = drop.isAccepted();
    result.action = drop.dropAction();
    return result;
}

// Creates the parent folders and then the file, replacing earlier content. By default the file is
// empty, so the media files of the drop tree hold no media data and can be picked only by name.
bool write_file(const QString &path, const QByteArray &content = QByteArray())
{
    // mkpath() also succeeds for a folder that already exists, which matters because many entries
    // of the tree share one.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    // write() gives the number of bytes or -1, so a failed or short write cannot equal the size.
    // For empty content the comparison is 0 == 0.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The folder that the drop cases use, relative to the temporary directory:
// media files of every case of extension at several depths, non-media files beside
// them, hidden entries, and folder names ("a", "a-b", "a.b") whose plain text order
// differs from the order folder by folder, and the unfinished file of a killed run.
const QStringList drop_tree = {
    "media/top.MP3",       "media/notes.txt",  "media/Upper.AIF",    "media/b/z.wav",
    "media/b/readme",      "media/a/2.flac",   "media/a/1.ogg",      "media/a/deep/x.mkv",
    "media/a/deep/y.jpeg", "media/a-b/c.mp4",  "media/a.b/d.m4a",    "media/.hidden/h.mp3",
    "media/.h.wav",        "media/a/clip.Mp4", "media/empty/.keep",  "loose/one.txt",
    "loose/two.mp3",       "loose/three.aiff", "media/b/z_encoded.tarnwhistle-part.mp3",
    // What a camera, a phone, downloads and a disc leave.
    "kinds/clip.webm",     "kinds/talk.opus",  "kinds/cam/00001.MTS", "kinds/film.m2ts",
    "kinds/VIDEO_TS/VTS_01_1.VOB", "kinds/song.wma", "kinds/photo.jpg", "kinds/memo.amr",
};

// The media files of "media", in the order a drop adds them.
const QStringList media_sorted = {
    "media/Upper.AIF", "media/a/1.ogg",  "media/a/2.flac", "media/a/clip.Mp4", "media/a/deep/x.mkv",
    "media/a-b/c.mp4", "media/a.b/d.m4a", "media/b/z.wav", "media/top.MP3",
};

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each test function and each
// of its data rows. The folder tree is shared by all of them and has to stay unchanged, while
// every row starts with a new window. PATH belongs to the whole process, so a row that changes it
// relies on cleanup() to put it back.
class TestWindowExtras : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void media_filter_text();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it and runs the
    // latter once per row. Renaming one without the other breaks the pair.
    void media_extension_data();
    void media_extension();

    void drop_data();
    void drop();
    void folder_order_is_stable_across_drops();
    void move_proposed_is_taken_as_copy();

    void delete_key();

    void ffmpeg_start_up_line_data();
    void ffmpeg_start_up_line();

    void tooltips_data();
    void tooltips();

    void tab_order_data();
    void tab_order();

private:
    // Kept out of the slots so that Qt Test does not run it as a test. Rows that change PATH call
    // it again after init().
    void make_window();
    QString abs(const QString &relative) const { return tree.filePath(relative); }
    // A dropped file's entry, as the list shows it: in the system's separators.
    QString entry_of(const QString &relative) const { return QDir::toNativeSeparators(abs(relative)); }

    // Holds the dropped files and is removed from disk together with the test object.
    QTemporaryDir tree;
    // PATH as it was before any row replaced it, kept as raw bytes so it goes back unconverted.
    QByteArray saved_path;
    std::unique_ptr<EncoderWindow> window;
};

void TestWindowExtras::initTestCase()
{
    QVERIFY(tree.isValid());
    // Each path is also the failure message, so a file that could not be created is named.
    for (const QString &relative : drop_tree)
        QVERIFY2(write_file(abs(relative)), qPrintable(relative));
    saved_path = qgetenv("PATH");
}

// Builds the window under the restored PATH. A test that needs another search path must set it
// first and then build a second window.
void TestWindowExtras::init()
{
    make_window();
}

void TestWindowExtras::cleanup()
{
    // Cleanup runs after failed and skipped rows as well, so neither a window nor a replaced PATH
    // carries over into the next row.
    window.reset();
    qputenv("PATH", saved_path);
}

void TestWindowExtras::make_window()
{
    // The new window is constructed before the assignment destroys the previous one, so both exist
    // for a moment.
    window = std::make_unique<EncoderWindow>();
    window->show();
    // Showing a window is asynchronous on some platforms; the tests need it on screen before they
    // check visibility or move the focus.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Only the beginning and the end of the filter are fixed. New extensions can go between "*.aif"
// and "*.ra" without a change here, but one added before or after those would fail.
void TestWindowExtras::media_filter_text()
{
    // The dialog's filter is built from the same list that picks a folder's media files.
    QVERIFY(EncoderWindow::media_filter().startsWith(
        QStringLiteral("Media Files (*.mp4 *.mkv *.avi *.mov *.webm *.flv *.wmv *.mpeg *.mpg *.m4v *.3gp *.mp3 "
                       "*.wav *.flac *.aac *.m4a *.ogg *.aiff *.aif ")));
    QVERIFY(EncoderWindow::media_filter().endsWith(QStringLiteral(" *.ra);;All Files (*.*)")));
    // Ties the two functions together: each listed extension must be recognised when it stands at
    // the end of a file name.
    for (const QString &extension : media_extensions())
        QVERIFY2(has_media_extension(QStringLiteral("x.") + extension), qPrintable(extension));
    // Every format the window writes can be read back; and the kinds a folder of a
    // camera, a phone, downloads or a disc holds.
    for (const QString &format : format_rules::output_formats())
        QVERIFY2(media_extensions().contains(format), qPrintable(format));
    for (const char *kind : {"webm", "opus", "ogv", "ts", "mts", "m2ts", "vob", "wma", "mka", "oga", "ac3", "caf",
                             "amr", "ape", "wv"})
        QVERIFY2(media_extensions().contains(QLatin1String(kind)), kind);
    // A set drops repeats, so its size falls below the list's if an extension is listed twice.
    QCOMPARE(QSet<QString>(media_extensions().cbegin(), media_extensions().cend()).size(), media_extensions().size());
}

// None of these paths is created, so the answer has to come from the name alone. The rows cover
// letter case, which dot counts, and extensions that only begin like a known one.
void TestWindowExtras::media_extension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("media");

    QTest::newRow("lower") << "/m/clip.mp4" << true;
    QTest::newRow("upper") << "/m/CLIP.MP4" << true;
    QTest::newRow("mixed case aif") << "/m/take.Aif" << true;
    QTest::newRow("aiff") << "/m/take.aiff" << true;
    QTest::newRow("last extension counts") << "/m/backup.mp3.txt" << false;
    QTest::newRow("last extension media") << "/m/notes.txt.wav" << true;
    // The name equals a known extension but has no dot, so it must not match.
    QTest::newRow("no extension") << "/m/mp3" << false;
    QTest::newRow("trailing dot") << "/m/song.mp3." << false;
    // The last dot of the whole path is in the folder name. Taking the text after it would give
    // "mp4/readme", so only the file name may be searched.
    QTest::newRow("extension on folder only") << "/m/set.mp4/readme" << false;
    QTest::newRow("longer extension") << "/m/clip.mp4x" << false;
    QTest::newRow("shorter extension") << "/m/clip.mp" << false;
    QTest::newRow("webm, which the window writes") << "/m/clip.webm" << true;
    QTest::newRow("a camera's stream") << "/m/00001.MTS" << true;
    QTest::newRow("not in the filter") << "/m/photo.jpg" << false;
}

void TestWindowExtras::media_extension()
{
    QFETCH(QString, path);
    QFETCH(bool, media);
    QCOMPARE(has_media_extension(path), media);
}

void TestWindowExtras::drop_data()
{
    // "dropped": relative paths become local file URLs of the tree; entries with a
    // scheme are taken as URLs as they are. "text": plain text of the drag, if any.
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("text");
    // The offered actions travel as a plain int, which drop() turns back into Qt::DropActions.
    QTest::addColumn<int>("actions");
    // Applies to enter, move and drop alike. Accepted does not mean that something is added: a
    // missing file is accepted and adds nothing.
    QTest::addColumn<bool>("accepted");
    // Relative paths in the order they must appear after the entry that drop() puts in the list
    // beforehand.
    QTest::addColumn<QStringList>("added");
    // The log's line for what the drop's folders left out, if any.
    QTest::addColumn<QString>("left_out");

    const int copy_or_move = int(Qt::CopyAction | Qt::MoveAction);

    // one.txt is added although it is not media, since the extension test applies to what a folder
    // contains and not to files dropped by themselves. two.mp3 is already listed and is still
    // added again.
    QTest::newRow("files in the order dropped")
        << QStringList{"loose/two.mp3", "loose/one.txt", "loose/three.aiff"} << QString() << copy_or_move << true
        << QStringList{"loose/two.mp3", "loose/one.txt", "loose/three.aiff"} << QString();
    // Of the 16 files below "media", 9 are added and 3 are counted as left out: notes.txt, readme
    // and y.jpeg. The other 4 are neither added nor counted: the three hidden ones (.h.wav,
    // .hidden/h.mp3, empty/.keep) and the unfinished file in "b". The log line names each kind
    // once, with "no extension" first.
    QTest::newRow("folder: media files, nested, sorted")
        << QStringList{"media"} << QString() << copy_or_move << true << media_sorted << QStringLiteral("Left out 3 files that are not media: no extension, .jpeg, .txt");
    QTest::newRow("folder with a trailing slash")
        << QStringList{"media/a/"} << QString() << copy_or_move << true
        << QStringList{"media/a/1.ogg", "media/a/2.flac", "media/a/clip.Mp4", "media/a/deep/x.mkv"} << QStringLiteral("Left out 1 file that is not media: .jpeg");
    // The folder is expanded at its own place between the two files, so its entries do not move to
    // the end. Only readme is counted; the unfinished file beside it goes unmentioned.
    QTest::newRow("file, folder, file")
        << QStringList{"loose/two.mp3", "media/b", "loose/one.txt"} << QString() << copy_or_move << true
        << QStringList{"loose/two.mp3", "media/b/z.wav", "loose/one.txt"} << QStringLiteral("Left out 1 file that is not media: no extension");
    // Upper case sorts before lower case, and files and folders are sorted together: VIDEO_TS
    // comes first, then cam, then clip.webm.
    QTest::newRow("folder of the kinds cameras, phones, downloads and discs give")
        << QStringList{"kinds"} << QString() << copy_or_move << true
        << QStringList{"kinds/VIDEO_TS/VTS_01_1.VOB", "kinds/cam/00001.MTS", "kinds/clip.webm", "kinds/film.m2ts",
                       "kinds/memo.amr", "kinds/song.wma", "kinds/talk.opus"} << QStringLiteral("Left out 1 file that is not media: .jpg");
    // The folder holds only a hidden file, so there is neither an entry nor a log line.
    QTest::newRow("folder without media files")
        << QStringList{"media/empty"} << QString() << copy_or_move << true << QStringList() << QString();
    // Hidden files are passed over only inside a dropped folder; one dropped by itself is added.
    QTest::newRow("hidden file dropped itself")
        << QStringList{"media/.h.wav"} << QString() << copy_or_move << true << QStringList{"media/.h.wav"} << QString();
    QTest::newRow("missing local file")
        << QStringList{"loose/gone.mp3"} << QString() << copy_or_move << true << QStringList() << QString();
    // One local file is enough for the drag to be accepted, and the web address is left aside
    // without a "Left out" line.
    QTest::newRow("web address and a file")
        << QStringList{"https://example.org/a.mp3", "loose/two.mp3"} << QString() << copy_or_move << true
        << QStringList{"loose/two.mp3"} << QString();
    // The text matches a path in the tree, but a drag without URLs is refused.
    QTest::newRow("plain text")
        << QStringList() << QStringLiteral("loose/two.mp3") << copy_or_move << false << QStringList() << QString();
    QTest::newRow("web addresses only")
        << QStringList{"https://example.org/a.mp3", "ftp://example.org/b.wav"} << QString() << copy_or_move
        << false << QStringList() << QString();
    // Refused because neither copy nor link is on offer, and taking a move would give the source
    // leave to delete its file.
    QTest::newRow("move only offered")
        << QStringList{"loose/two.mp3"} << QString() << int(Qt::MoveAction) << false << QStringList() << QString();
    QTest::newRow("link only offered")
        << QStringList{"loose/two.mp3"} << QString() << int(Qt::LinkAction) << true << QStringList{"loose/two.mp3"} << QString();
}

void TestWindowExtras::drop()
{
    QFETCH(QStringList, dropped);
    QFETCH(QString, text);
    QFETCH(int, actions);
    QFETCH(bool, accepted);
    QFETCH(QStringList, added);
    QFETCH(QString, left_out);

    QList<QUrl> urls;
    for (const QString &entry : dropped)
        urls << (entry.contains(QLatin1String("://")) ? QUrl(entry) : QUrl::fromLocalFile(abs(entry)));
    QMimeData mime;
    // Setting URLs only when there are some keeps the plain text row free of a URL list, as in a
    // real text drag.
    if (!urls.isEmpty())
        mime.setUrls(urls);
    if (!text.isEmpty())
        mime.setText(text);

    const QString existing = abs(QStringLiteral("loose/two.mp3"));
    // An entry present beforehand shows that a drop appends to the list, and that a refused drop
    // leaves it alone.
    window->file_list->addItem(existing);
    QStringList expected{existing};
    for (const QString &relative : added)
        expected << entry_of(relative);

    QWidget *viewport = window->file_list->viewport();
    // The list is a scroll area, so drags arrive at its viewport and not at the list widget
    // itself.
    QVERIFY(viewport->acceptDrops());
    const Qt::DropActions possible(actions);
    const DragResult result = drag_and_drop(viewport, &mime, possible);
    QCOMPARE(result.entered, accepted);
    QCOMPARE(result.moved, accepted);
    QCOMPARE(result.dropped, accepted);
    if (accepted) {
        // Never a move: the file manager must keep the dropped files.
        QVERIFY(result.action == Qt::CopyAction || result.action == Qt::LinkAction);
        // The answer must be one of the offered actions: copy where copy and move are offered,
        // link where only a link is.
        QVERIFY(possible.testFlag(result.action));
    }

    // Dropped folders are searched in the background, and the entries go in a piece at
    // a time.
    QTRY_VERIFY_WITH_TIMEOUT(!window->file_panel->filling(), 30000);
    // Comparing after the filling has ended catches surplus entries too; polling for equality
    // could stop before a late extra one arrived.
    QCOMPARE(entries(window->file_list), expected);
    // Other log lines are ignored, but a drop may write at most one line of this kind.
    const QStringList said = window->log_text->toPlainText().split(QLatin1Char('\n')).filter(QStringLiteral("Left out"));
    QCOMPARE(said, left_out.isEmpty() ? QStringList() : QStringList{left_out});
}

void TestWindowExtras::move_proposed_is_taken_as_copy()
{
    // Shift proposes a move; accepting that would tell the file manager to delete the
    // file once dropped.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(abs(QStringLiteral("loose/two.mp3")))});
    const DragResult result = drag_and_drop(window->file_list->viewport(), &mime,
                                            Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier);
    // Confirms that Shift really led to a proposed move; without that, the copy checked below
    // would prove nothing.
    QCOMPARE(result.proposed, Qt::MoveAction);
    QVERIFY(result.dropped);
    QCOMPARE(result.action, Qt::CopyAction);
    QTRY_COMPARE_WITH_TIMEOUT(entries(window->file_list), QStringList{entry_of(QStringLiteral("loose/two.mp3"))}, 30000);
}

void TestWindowExtras::folder_order_is_stable_across_drops()
{
    // The same folder dropped twice is added twice, each time in the same order, after
    // what the list held; nothing already listed moves.
    window->file_list->addItem(QStringLiteral("/first/entry.wav"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(abs(QStringLiteral("media")))});
    // The second drop is sent without waiting for the first to finish, so the two fillings must
    // not mix their entries. The list should end with 1 + 2 * 9 = 19 entries.
    for (int round = 0; round < 2; ++round)
        QVERIFY(drag_and_drop(window->file_list->viewport(), &mime, Qt::CopyAction).dropped);
    QStringList expected{QStringLiteral("/first/entry.wav")};
    for (int round = 0; round < 2; ++round) {
        // The expected order goes folder by folder: everything in "a" precedes "a-b" and "a.b".
        // Sorting whole paths as text would reverse that, because '-' and '.' both come before
        // '/'.
        for (const QString &relative : media_sorted)
            expected << entry_of(relative);
    }
    QTRY_COMPARE_WITH_TIMEOUT(entries(window->file_list), expected, 30000);
}

void TestWindowExtras::delete_key()
{
    // Keyboard focus is given only within the active window, so activation has to be complete
    // before the focus checks.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->file_list->addItems({QStringLiteral("/m/a.wav"), QStringLiteral("/m/b.wav"), QStringLiteral("/m/c.wav")});
    window->file_list->setCurrentRow(1);

    // With the focus elsewhere the key is not the list's.
    window->format_combo->setFocus();
    QTRY_VERIFY(window->format_combo->hasFocus());
    // The second row is selected at this point, so an unchanged count shows that the key depends
    // on focus and not just on the selection.
    QTest::keyClick(window->format_combo, Qt::Key_Delete);
    QCOMPARE(window->file_list->count(), 3);

    window->file_list->setFocus();
    QTRY_VERIFY(window->file_list->hasFocus());
    QTest::keyClick(window->file_list, Qt::Key_Delete);
    QCOMPARE(entries(window->file_list), (QStringList{"/m/a.wav", "/m/c.wav"}));

    // With nothing selected the key removes nothing.
    window->file_list->clearSelection();
    // Clearing the selection does not clear the current item, so removal has to go by what is
    // selected.
    QTest::keyClick(window->file_list, Qt::Key_Delete);
    QCOMPARE(window->file_list->count(), 2);

    window->file_list->setCurrentRow(1);
    QTest::keyClick(window->file_list, Qt::Key_Delete);
    window->file_list->setCurrentRow(0);
    QTest::keyClick(window->file_list, Qt::Key_Delete);
    QCOMPARE(window->file_list->count(), 0);
    // The key must also do nothing on an empty list.
    QTest::keyClick(window->file_list, Qt::Key_Delete);
    QCOMPARE(window->file_list->count(), 0);
}

void TestWindowExtras::ffmpeg_start_up_line_data()
{
    // "ffmpeg": what the only directory on PATH holds under that name.
    QTest::addColumn<QString>("ffmpeg");
    // Whether the start-up line is expected in the log.
    QTest::addColumn<bool>("reported");

    QTest::newRow("executable stand-in") << "executable" << false;
    QTest::newRow("nothing") << "none" << true;
    QTest::newRow("file that cannot be run") << "not executable" << true;
    QTest::newRow("a folder named ffmpeg") << "folder" << true;
    // Uses the window from init() under the restored PATH, and is skipped where ffmpeg is not
    // installed.
    QTest::newRow("the machine's own PATH") << "system" << false;
}

void TestWindowExtras::ffmpeg_start_up_line()
{
    QFETCH(QString, ffmpeg);
    QFETCH(bool, reported);

    if (ffmpeg == QLatin1String("system")) {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed on this machine");
    } else {
        // The directory is deleted when this branch ends, so the window has to be built inside it,
        // while the search path still leads somewhere.
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        // The file that cannot be run is "ffmpeg" on every system: on Windows one
        // without a program's ending, elsewhere one without the permission to run.
        const QString program = bin.filePath(QStringLiteral("ffmpeg"));
        if (ffmpeg == QLatin1String("folder")) {
            // A matching name is not enough: a directory called ffmpeg must still count as not
            // found.
            QVERIFY(QDir().mkdir(program));
        } else if (ffmpeg == QLatin1String("executable")) {
            QVERIFY(stand_in::install(bin.path()));
        } else if (ffmpeg != QLatin1String("none")) {
            QVERIFY(write_file(program, "#!/bin/sh\nexit 0\n"));
            // The script itself would run, so on systems with execute permissions the missing one
            // is all that stops it.
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner));
        }
        // PATH is replaced and not extended, so an ffmpeg installed on the machine cannot satisfy
        // the search. This must happen before the window is built, as the one from init() has
        // already started under the old value.
        qputenv("PATH", QFile::encodeName(bin.path()));
        make_window();
    }

    const QString log = window->log_text->toPlainText();
    if (reported) {
#if defined(Q_OS_WIN)
        // The whole log is compared, so the message must be its only content. The folder it names
        // is that of the running program, which here is the test.
        QCOMPARE(log, QStringLiteral("FFmpeg was not found. Put ffmpeg.exe in the folder of Tarnwhistle (")
                          + QDir::toNativeSeparators(QCoreApplication::applicationDirPath())
                          + QStringLiteral("), or install FFmpeg, put the folder that holds ffmpeg.exe on PATH and "
                                           "restart Tarnwhistle."));
#else
        QCOMPARE(log,
                 QStringLiteral("FFmpeg was not found on the executable search path (PATH). Install FFmpeg (for "
                                "example: sudo apt install ffmpeg) and make sure the ffmpeg program is on PATH, "
                                "then restart Tarnwhistle."));
#endif
    } else {
        QCOMPARE(log, QString());
    }
    // Holds for every row: a missing ffmpeg is reported, but the window still starts as ready and
    // with encoding enabled.
    QCOMPARE(window->status_label->text(), QStringLiteral("Ready"));
    QVERIFY(window->encode_btn->isEnabled());
}

void TestWindowExtras::tooltips_data()
{
    // The widget's object name, by which tooltips() finds it.
    QTest::addColumn<QString>("name");
    // Pieces of text that must all occur in the tooltip, with matching case. Escaped quotes are
    // part of the expected text.
    QTest::addColumn<QStringList>("mentions");

    QTest::newRow("bit depth") << "bit_depth_combo" << QStringList{"WAV", "AIFF", "32f"};
    QTest::newRow("audio only") << "audio_only_check" << QStringList{"audio"};
    QTest::newRow("video codec") << "video_codec_combo" << QStringList{"\"copy\"", "libx264"};
    QTest::newRow("width") << "width_spin" << QStringList{"\"Original\""};
    QTest::newRow("height") << "height_spin" << QStringList{"\"Original\""};
    QTest::newRow("frame rate") << "fps_combo" << QStringList{"\"Original\""};
    QTest::newRow("back to the input's folder") << "reset_output_dir_btn" << QStringList{"beside its input"};
}

void TestWindowExtras::tooltips()
{
    QFETCH(QString, name);
    QFETCH(QStringList, mentions);

    // The search covers all descendants, including hidden ones, so the video settings are found
    // although they are not shown at start-up.
    auto *widget = window->findChild<QWidget *>(name);
    QVERIFY(widget);
    const QString tip = widget->toolTip();
    QVERIFY(!tip.trimmed().isEmpty());
    for (const QString &word : mentions)
        QVERIFY2(tip.contains(word), qPrintable(name + QStringLiteral(": ") + word));
}

void TestWindowExtras::tab_order_data()
{
    // "all controls" enables and shows every control; "start-up" leaves the hidden
    // video settings, the disabled bit depth, the disabled "Same as Input" and "Keep the
    // folders' layout" and the disabled "Pause" and "Cancel" out.
    QTest::addColumn<bool>("all_controls");
    // Starts with the list, which receives the focus first. A new control belongs in both orders,
    // or only in the full one if it starts hidden or disabled. At present that is 32 stops against
    // 19.
    QTest::addColumn<QStringList>("order");

    QTest::newRow("all controls") << true
                                  << QStringList{"file_list",
                                                 "Add Files",
                                                 "add_folder_btn",
                                                 "Remove Selected",
                                                 "Clear All",
                                                 "mirror_folders_check",
                                                 "format_combo",
                                                 "audio_only_check",
                                                 "keep_all_check",
                                                 "keep_dates_check",
                                                 "audio_codec_combo",
                                                 "bit_depth_combo",
                                                 "sample_rate_combo",
                                                 "audio_bitrate_spin",
                                                 "video_codec_combo",
                                                 "video_bitrate_spin",
                                                 "width_spin",
                                                 "height_spin",
                                                 "720p",
                                                 "1080p",
                                                 "4K",
                                                 "fps_combo",
                                                 "Browse...",
                                                 "reset_output_dir_btn",
                                                 "skip_existing_check",
                                                 "encode_btn",
                                                 "pause_btn",
                                                 "cancel_btn",
                                                 "files_at_once_spin",
                                                 "battery_pause_check",
                                                 "when_done_combo",
                                                 "log_text"};
    QTest::newRow("start-up") << false
                              << QStringList{"file_list",         "Add Files",          "add_folder_btn",
                                             "Remove Selected",   "Clear All",          "format_combo",
                                             "audio_only_check",  "keep_all_check",     "keep_dates_check",
                                             "audio_codec_combo", "sample_rate_combo", "audio_bitrate_spin",
                                             "Browse...",         "skip_existing_check", "encode_btn",
                                             "files_at_once_spin", "battery_pause_check", "when_done_combo",  "log_text"};
}

void TestWindowExtras::tab_order()
{
    QFETCH(bool, all_controls);
    QFETCH(QStringList, order);

    // "Keep all tracks" is a stop only where the window finds an ffprobe as it starts.
    QTemporaryDir probe;
    QVERIFY(probe.isValid());
    QVERIFY(stand_in::install_ffprobe(probe.path()));
    qputenv("PATH", QFile::encodeName(QDir::toNativeSeparators(probe.path())) + QDir::listSeparator().toLatin1()
                        + saved_path);
    make_window();
    if (all_controls) {
        // Choosing wav makes the bit depth available and clearing "audio only" brings up the video
        // settings; the two checks below confirm it. The remaining controls are enabled directly,
        // without a running job.
        window->format_combo->setCurrentText(QStringLiteral("wav"));
        window->audio_only_check->setChecked(false);
        window->pause_btn->setEnabled(true);
        window->cancel_btn->setEnabled(true);
        window->reset_output_dir_btn->setEnabled(true);
        window->mirror_folders_check->setEnabled(true);
        QVERIFY(window->video_codec_combo->isVisible());
        QVERIFY(window->bit_depth_combo->isEnabled());
    }
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->file_list->setFocus();
    QTRY_VERIFY(window->file_list->hasFocus());

    // Forward through every stop and round to the first again.
    QStringList forward{describe(QApplication::focusWidget())};
    // One key press per stop leads back to the start, so the recorded list is one longer than the
    // order: 19 stops give 20 names.
    for (int i = 0; i < order.size(); ++i) {
        // Each key press goes to whichever widget has the focus now. The log is a text edit, which
        // can keep Tab for itself, so getting back to the list also shows that the key leaves it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << describe(QApplication::focusWidget());
    }
    QCOMPARE(forward, order + QStringList{order.first()});

    // Backwards the same stops in reverse.
    QStringList backward{describe(QApplication::focusWidget())};
    for (int i = 0; i < order.size(); ++i) {
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << describe(QApplication::focusWidget());
    }
    // For stops a, b, c the backward walk from a gives a, c, b, a: the first stop followed by the
    // reversed order, which itself ends in a.
    QStringList reversed(order.rbegin(), order.rend());
    QCOMPARE(backward, QStringList{order.first()} + reversed);
}

// Supplies main() with a QApplication, which widgets require. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWindowExtras)
#include "test_window_extras.moc"
