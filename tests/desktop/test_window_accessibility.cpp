// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a screen reader gets it: read over AT-SPI (atspi_reader.py with Debian's
// python3-pyatspi) from a window on a display and buses of the test's own, in the
// language LANGUAGE names (EXPECTED_LANGUAGE: the translation that must be in use, empty
// for English). Every control shown has a name of its own that says what it sets (a
// choice box is named by its current value on Linux, so its label is what names it),
// and Tab reaches every enabled control in the order they are on the screen.

#include "screen_reader_session.h"

#include "app/translations.h"
#include "tests/support/stand_in.h"
#include "tests/ui/window_test_support.h"
#include "ui/power/power_panel.h"
#include "ui/progress/progress_panel.h"
#include "ui/queue/file_list_panel.h"
#include "ui/queue/queue_entry.h"
#include "ui/settings/settings_panel.h"
#include "ui/window/encoder_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// One object of the tree as the reader reports it.
struct Node {
    QString role;
    QString name;
    QString description;
    QStringList labels;
    bool focused = false;
    bool focusable = false;
    bool enabled = false;
    QRect extents;

    // What a screen reader says the control is: a choice box's label (its own name is
    // its value), otherwise its name.
    QString called() const
    {
        if (role == QLatin1String("combo box"))
            return labels.value(0);
        return name;
    }
    QString describe() const { return role + QStringLiteral(" \"") + called() + QLatin1Char('"'); }
};

// The roles of the things a user sets, presses or reads as a whole.
bool is_control(const Node &node)
{
    static const QStringList roles{"push button", "check box", "combo box", "spin button",
                                   "list",        "progress bar", "text"};
    return roles.contains(node.role);
}

// A text as the window shows it in the language in use, without its Alt+letter marker:
// the window's own, or its panels'.
QString shown(const char *english)
{
    for (const QString &text : {EncoderWindow::tr(english), SettingsPanel::tr(english), FileListPanel::tr(english),
                                ProgressPanel::tr(english), PowerPanel::tr(english)}) {
        if (text != QLatin1String(english))
            return QString(text).remove(QLatin1Char('&'));
    }
    return QString::fromUtf8(english).remove(QLatin1Char('&'));
}

// The order on the screen: rows from top to bottom (controls whose middles lie within
// each other's height share a row), left to right within a row.
QList<Node> in_screen_order(QList<Node> nodes)
{
    std::sort(nodes.begin(), nodes.end(),
              [](const Node &a, const Node &b) { return a.extents.center().y() < b.extents.center().y(); });
    QList<Node> ordered;
    int start = 0;
    while (start < nodes.size()) {
        int end = start + 1;
        while (end < nodes.size()
               && nodes.at(end).extents.center().y() - nodes.at(start).extents.center().y()
                      < std::min(nodes.at(start).extents.height(), nodes.at(end).extents.height()) / 2 + 1)
            ++end;
        QList<Node> row = nodes.mid(start, end - start);
        std::sort(row.begin(), row.end(), [](const Node &a, const Node &b) { return a.extents.x() < b.extents.x(); });
        ordered += row;
        start = end;
    }
    return ordered;
}

QStringList described(const QList<Node> &nodes)
{
    QStringList list;
    for (const Node &node : nodes)
        list << node.describe();
    return list;
}

} // namespace

class TestWindowAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void language_in_use();
    void names_data();
    void names();
    void time_labels_read_as_shown();
    void entry_states_heard_where_the_focus_is_not();
    void empty_time_labels_say_what_they_are();
    void tab_order_data();
    void tab_order();

private:
    // Every control shown and enabled, or the window as it starts.
    void prepare(bool all_controls);
    // The tree as the reader sees it now.
    QList<Node> read_tree();
    // Runs the event loop until the reader has written a whole line. The window answers
    // each of the reader's many calls from this loop, so it must run without pauses
    // (QTest::qWaitFor sleeps between rounds).
    bool wait_for_line();

    QProcess reader;
    std::unique_ptr<EncoderWindow> window;
};

void TestWindowAccessibility::initTestCase()
{
    // The reader finds the application by its name; it needs a window of it to be up.
    window = std::make_unique<EncoderWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(QStringLiteral(ATSPI_PYTHON),
                 {QStringLiteral(ATSPI_READER), QStringLiteral("--app"), QCoreApplication::applicationName()});
    QVERIFY2(wait_for_line(), "the reader did not start");
    const QByteArray first = reader.readLine().trimmed();
    QVERIFY2(first == "ready", first.constData());
}

void TestWindowAccessibility::cleanupTestCase()
{
    reader.closeWriteChannel();
    if (!reader.waitForFinished(10000))
        reader.kill();
    window.reset();
}

void TestWindowAccessibility::init()
{
    if (!window) {
        QVERIFY(show_new_window(window));
    }
}

void TestWindowAccessibility::cleanup()
{
    // A fresh window for the next case; the reader stays.
    window.reset();
}

void TestWindowAccessibility::prepare(bool all_controls)
{
    // Tall enough that the settings do not scroll, so that the places read are where the
    // controls are.
    window->resize(1100, 1300);
    if (all_controls) {
        window->format_combo->setCurrentText(QStringLiteral("wav"));
        window->audio_only_check->setChecked(false);
        window->pause_btn->setEnabled(true);
        window->retry_btn->setEnabled(true);
        window->cancel_btn->setEnabled(true);
        window->reset_output_dir_btn->setEnabled(true);
        window->mirror_folders_check->setEnabled(true);
        QVERIFY(window->video_codec_combo->isVisible());
        QVERIFY(window->bit_depth_combo->isEnabled());
    }
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE(window->size(), QSize(1100, 1300));
}

bool TestWindowAccessibility::wait_for_line()
{
    QSignalSpy output(&reader, &QProcess::readyReadStandardOutput);
    QElapsedTimer waited;
    waited.start();
    while (!reader.canReadLine()) {
        if (reader.state() == QProcess::NotRunning || waited.hasExpired(90000))
            return false;
        output.wait(1000);
    }
    return true;
}

QList<Node> TestWindowAccessibility::read_tree()
{
    QList<Node> nodes;
    reader.write("tree\n");
    if (!wait_for_line())
        return nodes;
    const QJsonArray tree = QJsonDocument::fromJson(reader.readLine()).array();
    for (const QJsonValue &value : tree) {
        const QJsonObject object = value.toObject();
        Node node;
        node.role = object.value(QStringLiteral("role")).toString();
        node.name = object.value(QStringLiteral("name")).toString();
        node.description = object.value(QStringLiteral("description")).toString();
        for (const QJsonValue &label : object.value(QStringLiteral("labels")).toArray()) {
            // The label that names the control, not the group it is in.
            if (label.toObject().value(QStringLiteral("role")).toString() == QLatin1String("label"))
                node.labels << label.toObject().value(QStringLiteral("name")).toString();
        }
        node.focused = object.value(QStringLiteral("focused")).toBool();
        node.focusable = object.value(QStringLiteral("focusable")).toBool();
        node.enabled = object.value(QStringLiteral("enabled")).toBool();
        const QJsonArray box = object.value(QStringLiteral("extents")).toArray();
        if (box.size() == 4)
            node.extents = QRect(box.at(0).toInt(), box.at(1).toInt(), box.at(2).toInt(), box.at(3).toInt());
        nodes << node;
    }
    return nodes;
}

void TestWindowAccessibility::language_in_use()
{
    QCOMPARE(qApp->property("installed_language").toString(), qEnvironmentVariable("EXPECTED_LANGUAGE"));
    if (!qEnvironmentVariable("EXPECTED_LANGUAGE").isEmpty())
        QVERIFY(shown("Start Encoding") != QLatin1String("Start Encoding"));
}

void TestWindowAccessibility::names_data()
{
    QTest::addColumn<bool>("all_controls");
    QTest::addColumn<QStringList>("expected");

    // Role and what the control is called, for every control shown, top to bottom.
    const QStringList top{"list \"" + shown("Files to convert") + "\"",
                          "push button \"" + shown("Add Files") + "\"",
                          "push button \"" + shown("Add Folder...") + "\"",
                          "push button \"" + shown("Remove Selected") + "\"",
                          "push button \"" + shown("Clear All") + "\"",
                          "check box \"" + shown("Keep the folders' layout") + "\"",
                          "combo box \"" + shown("Output &Format:") + "\"",
                          "check box \"" + shown("Audio Only (Extract/Convert)") + "\"",
                          "check box \"" + shown("Keep all tracks, subtitles and tags") + "\"",
                          "check box \"" + shown("Keep the originals' dates") + "\"",
                          "combo box \"" + shown("Audio &Codec:") + "\"",
                          "combo box \"" + shown("Bit &Depth:") + "\"",
                          "combo box \"" + shown("&Sample Rate:") + "\"",
                          "spin button \"" + shown("Audio &Bitrate:") + "\""};
    const QStringList video{"combo box \"" + shown("&Video Codec:") + "\"",
                            "spin button \"" + shown("Video Bi&trate:") + "\"",
                            "spin button \"" + shown("&Width:") + "\"",
                            "spin button \"" + shown("&Height:") + "\"",
                            "push button \"720p\"",
                            "push button \"1080p\"",
                            "push button \"4K\"",
                            "combo box \"" + shown("Frame &Rate:") + "\""};
    const QStringList bottom{"push button \"" + shown("Browse...") + "\"",
                             "push button \"" + shown("Same as Input") + "\"",
                             "check box \"" + shown("Skip files already converted") + "\"",
                             "push button \"" + shown("Start Encoding") + "\"",
                             "push button \"" + shown("Retry Failed") + "\"",
                             "push button \"" + shown("Pause") + "\"",
                             "push button \"" + shown("Cancel") + "\"",
                             "spin button \"" + shown("Files &at once:") + "\"",
                             "check box \"" + shown("Pause when the battery is low") + "\"",
                             "combo box \"" + shown("When do&ne:") + "\"",
                             "progress bar \"" + shown("Batch progress") + "\"",
                             "progress bar \"" + shown("Progress of the current file") + "\"",
                             "text \"" + shown("Log") + "\""};
    QTest::newRow("start-up") << false << top + bottom;
    QTest::newRow("all controls") << true << top + video + bottom;
}

// Each control shown has its own name, and it is the one that says what it sets.
void TestWindowAccessibility::names()
{
    QFETCH(bool, all_controls);
    QFETCH(QStringList, expected);
    prepare(all_controls);

    const QList<Node> tree = read_tree();
    QVERIFY(!tree.isEmpty());
    QList<Node> controls;
    for (const Node &node : tree) {
        if (is_control(node))
            controls << node;
    }
    QCOMPARE(described(in_screen_order(controls)), expected);

    // No two alike, none named by its value alone.
    QStringList seen;
    for (const Node &control : controls) {
        QVERIFY2(!control.called().isEmpty(), qPrintable(control.describe()));
        QVERIFY2(!seen.contains(control.called()), qPrintable(control.describe() + QStringLiteral(" twice")));
        seen << control.called();
    }
    // The size presets say which size they set, in their description.
    for (const Node &control : controls) {
        if (control.name == QLatin1String("720p"))
            QVERIFY2(control.description.contains(QLatin1String("1280")), qPrintable(control.description));
    }
}

// The texts beside the bars are read as they are now, with what they mean as their
// description, and again as they change (the file's time moves on every second); the
// batch bar says which file of how many is being converted.
void TestWindowAccessibility::time_labels_read_as_shown()
{
    prepare(false);
    // A batch whose second file is 42 % through, and stays there.
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    QVERIFY(stand_in::install(bin.path()));
    QVERIFY(stand_in::set_orders(bin.path(), QStringLiteral("[talk.wav]\nduration 100\nprogress 42 500 3\nhang 120\n")));
    window->file_list->addItems({bin.filePath(QStringLiteral("intro.wav")), bin.filePath(QStringLiteral("talk.wav")),
                                 bin.filePath(QStringLiteral("c.wav")), bin.filePath(QStringLiteral("d.wav")),
                                 bin.filePath(QStringLiteral("e.wav"))});
    window->start_encoding();
    QTRY_VERIFY_WITH_TIMEOUT(window->file_progress_label->text().startsWith(QStringLiteral("42")), 30000);
    QList<Node> tree;
    auto label_called = [&tree](const QString &text) {
        return std::find_if(tree.begin(), tree.end(), [&text](const Node &node) {
            return node.role == QLatin1String("label") && node.name == text;
        });
    };
    // Both texts as the window shows them at the time of the reading.
    auto read_as_shown = [&] {
        const QString batch_time = window->batch_time_label->text();
        const QString file_time = window->file_progress_label->text();
        tree = read_tree();
        return window->batch_time_label->text() == batch_time && window->file_progress_label->text() == file_time
               && label_called(batch_time) != tree.end() && label_called(file_time) != tree.end();
    };
    QVERIFY(QTest::qWaitFor(read_as_shown, 30000));
    const QString first_read = window->file_progress_label->text();
    QVERIFY2(first_read.startsWith(QStringLiteral("42")), qPrintable(first_read));
    QCOMPARE(label_called(first_read)->description, window->file_progress_label->toolTip());
    QCOMPARE(label_called(window->batch_time_label->text())->description, window->batch_time_label->toolTip());
    const auto bar = std::find_if(tree.begin(), tree.end(), [](const Node &node) {
        return node.role == QLatin1String("progress bar") && node.name == shown("Batch progress");
    });
    QVERIFY(bar != tree.end());
    QCOMPARE(bar->description, EncoderWindow::tr("Converting file %1 of %2").arg(2).arg(5));

    // The file's time moves on, and the new text is read.
    QVERIFY(QTest::qWaitFor(
        [&] { return window->file_progress_label->text() != first_read && read_as_shown(); }, 30000));
    qputenv("PATH", path);
}

// A file's new state during a batch is heard by a screen reader that is elsewhere in
// the window: each change of an entry's state is an AT-SPI change of its list item's
// description, and the focus stays where the user left it.
void TestWindowAccessibility::entry_states_heard_where_the_focus_is_not()
{
    prepare(false);
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    QVERIFY(stand_in::install(bin.path()));
    // The first file converts at once, the second runs until the batch is cancelled.
    QVERIFY(stand_in::set_orders(bin.path(), QStringLiteral("[hangs.wav]\nhang 120\n")));
    const QString first = bin.filePath(QStringLiteral("first.wav"));
    window->file_panel->add_paths({first, bin.filePath(QStringLiteral("hangs.wav"))});
    QTRY_COMPARE_WITH_TIMEOUT(window->file_list->count(), 2, 20000);
    window->log_text->setFocus();
    QTRY_VERIFY(window->log_text->hasFocus());

    reader.write("listen\n");
    QVERIFY(wait_for_line());
    QCOMPARE(reader.readLine().trimmed(), QByteArray("listening"));
    ModalWatcher watcher;
    window->start_encoding();
    auto *entry = dynamic_cast<QueueEntry *>(window->file_list->item(0));
    QVERIFY(entry);
    QTRY_COMPARE_WITH_TIMEOUT(entry->status().kind, EntryState::Kind::converted, 30000);
    const QString converted = entry->data(Qt::AccessibleDescriptionRole).toString();

    QStringList heard;
    bool heard_converted = false;
    QElapsedTimer waited;
    waited.start();
    while (!heard_converted && !waited.hasExpired(30000)) {
        reader.write("events\n");
        QVERIFY(wait_for_line());
        for (const QJsonValue &value : QJsonDocument::fromJson(reader.readLine()).array()) {
            const QJsonObject event = value.toObject();
            heard << QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
            if (event.value(QStringLiteral("role")).toString() == QLatin1String("list item")
                && event.value(QStringLiteral("name")).toString() == first
                && event.value(QStringLiteral("description")).toString() == converted) {
                QVERIFY2(!event.value(QStringLiteral("focused")).toBool(), qPrintable(heard.last()));
                heard_converted = true;
            }
        }
    }
    QVERIFY2(heard_converted, qPrintable(QStringLiteral("heard: ") + heard.join(QLatin1Char('\n'))));
    QVERIFY(window->log_text->hasFocus());

    window->cancel_encoding();
    // The batch's end box, in whatever language, closed by the watcher.
    QTRY_VERIFY_WITH_TIMEOUT(!window->batch_running() && watcher.boxes.size() == 1, 30000);
    qputenv("PATH", path);
}

// Before any batch both time labels are empty: a screen reader reads what each is for,
// not nothing (which it would fill with the group's title, "Progress").
void TestWindowAccessibility::empty_time_labels_say_what_they_are()
{
    prepare(false);
    QCOMPARE(window->batch_time_label->text(), QString());
    QCOMPARE(window->file_progress_label->text(), QString());
    const QList<Node> tree = read_tree();
    for (const QLabel *label : {window->batch_time_label, window->file_progress_label}) {
        const auto found = std::find_if(tree.begin(), tree.end(), [label](const Node &node) {
            return node.role == QLatin1String("label") && node.description == label->toolTip();
        });
        QVERIFY2(found != tree.end(), qPrintable(label->objectName()));
        QVERIFY2(!found->name.isEmpty(), qPrintable(label->objectName()));
        QVERIFY(found->name != shown("Progress"));
    }
    const auto named = [&tree](const QString &name) {
        return std::any_of(tree.begin(), tree.end(), [&name](const Node &node) { return node.name == name; });
    };
    QVERIFY(named(ProgressPanel::tr("Time left in the batch, shown while a batch runs")));
    QVERIFY(named(ProgressPanel::tr("Time of the current file, shown while a file converts")));
}

void TestWindowAccessibility::tab_order_data()
{
    QTest::addColumn<bool>("all_controls");
    QTest::newRow("start-up") << false;
    QTest::newRow("all controls") << true;
}

// Tab from the file list goes through every enabled control in screen order and round
// to the list again; the focus is read back over AT-SPI.
void TestWindowAccessibility::tab_order()
{
    QFETCH(bool, all_controls);
    prepare(all_controls);

    QList<Node> stops;
    for (const Node &node : read_tree()) {
        if (is_control(node) && node.focusable && node.enabled)
            stops << node;
    }
    const QStringList expected = described(in_screen_order(stops));
    QVERIFY(expected.size() > 10);

    window->file_list->setFocus();
    QTRY_VERIFY(window->file_list->hasFocus());
    QStringList reached;
    QString last;
    for (int i = 0; i <= expected.size(); ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The focus as the reader sees it, once it has moved.
        QString focused;
        const bool moved = QTest::qWaitFor(
            [&] {
                for (const Node &node : read_tree()) {
                    if (node.focused && is_control(node))
                        focused = node.describe();
                }
                return !focused.isEmpty() && focused != last;
            },
            20000);
        QVERIFY2(moved, qPrintable(QStringLiteral("after ") + last));

        reached << focused;
        last = focused;
    }
    QCOMPARE(reached, expected + QStringList{expected.first()});
}

int main(int argc, char *argv[])
{
    ScreenReaderSession session;
    if (!session.start()) {
        fprintf(stderr, "screen reader session: %s\n", qPrintable(session.error));
        return 1;
    }
    QApplication app(argc, argv);
    app.setProperty("installed_language", install_translations(app, {QStringLiteral(TARNWHISTLE_QM_DIR)}));
    TestWindowAccessibility test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_accessibility.moc"
