// SPDX-License-Identifier: GPL-3.0-or-later
// The file list as the batch's queue, against the stand-in ffmpeg: every state an entry
// can end in, with its text and accessible description, kept after the batch until the
// settings change; the controls held from the start to the end of a batch (also while
// paused and after a cancel); "Retry Failed" running exactly the files that did not get
// converted, with the settings of their batch; and a converted entry's result.

#include "tests/support/stand_in.h"
#include "tests/ui/window_test_support.h"
#include "ui/batch/batch_controller.h"
#include "ui/queue/file_list_panel.h"
#include "ui/queue/queue_entry.h"
#include "ui/queue/queue_view.h"
#include "ui/settings/settings_panel.h"

#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using Kind = EntryState::Kind;
Q_DECLARE_METATYPE(EntryState::Kind)

namespace {

// The inputs of the batch, in the list's order, and how each ends.
const QStringList names{"a.wav", "a.wav", "b.wav", "e.wav", "c.wav", "f.wav", "g.wav"};
const QList<Kind> ends{Kind::converted, Kind::not_run,   Kind::failed,     Kind::already_converted,
                       Kind::timed_out, Kind::cancelled, Kind::not_started};

const char orders[] = "log {dir}/args.log\n"
                      "[b.wav]\nstderr {input}: Permission denied\\n\nexit 1\n"
                      "[c.wav]\nhang 60\n"
                      "[f.wav]\nhang 60\n";

QString description_of(const QListWidget *list, int row)
{
    return list->item(row)->data(Qt::AccessibleDescriptionRole).toString();
}

} // namespace

class TestWindowQueue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void each_state_data();
    void each_state();
    void controls_held_during_the_batch();
    void retry_with_the_batch_settings();
    void a_change_of_the_list_ends_states_and_retry_data();
    void a_change_of_the_list_ends_states_and_retry();
    void long_names_never_widen_the_window();
    void running_entry_scrolled_into_view_data();
    void running_entry_scrolled_into_view();

private:
    QString in(const QString &name) const { return QDir::toNativeSeparators(dir->filePath(name)); }
    // Runs the batch of `names` up to its end: the timed-out file given a short limit,
    // the batch cancelled once f.wav converts. `during` runs while f.wav converts.
    void run_the_batch(const std::function<void()> &during = {});

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<EncoderWindow> window;
    std::unique_ptr<ModalWatcher> watcher;
    QByteArray saved_path;
};

void TestWindowQueue::init()
{
    saved_path = qgetenv("PATH");
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(stand_in::install(dir->filePath(QStringLiteral("bin"))));
    QVERIFY(stand_in::set_orders(dir->filePath(QStringLiteral("bin")), QString::fromLatin1(orders)));
    for (const QString &name : names) {
        QFile input(dir->filePath(name));
        QVERIFY(input.open(QIODevice::WriteOnly));
    }
    // e.wav was converted by an earlier run.
    QFile earlier(dir->filePath(QStringLiteral("e_encoded.mp3")));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier result");
    window = std::make_unique<EncoderWindow>();
    watcher = std::make_unique<ModalWatcher>();
    window->show();
    QStringList paths;
    for (const QString &name : names)
        paths << in(name);
    window->file_list->addItems(paths);
    window->skip_existing_check->setChecked(true);
}

void TestWindowQueue::cleanup()
{
    window.reset();
    watcher.reset();
    dir.reset();
    qputenv("PATH", saved_path);
}

void TestWindowQueue::run_the_batch(const std::function<void()> &during)
{
    const int before = watcher->count(QStringLiteral("Complete"));
    window->encode_btn->click();
    QVERIFY(window->batch_running());
    window->encoding_thread->set_time_limit(1500ms);
    const int f_row = names.indexOf(QStringLiteral("f.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(window->controller->file_statuses().at(f_row).kind, Kind::converting, 60000);
    if (during)
        during();
    window->cancel_btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(watcher->count(QStringLiteral("Complete")) > before, 60000);
    QVERIFY(!window->batch_running());
}

void TestWindowQueue::each_state_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    const QStringList texts{"Converted in 0:0", "Not run: ", "Failed: ", "Already converted", "Timed out",
                            "Cancelled", "Not started"};
    for (int row = 0; row < names.size(); ++row)
        QTest::addRow("%d %s", row, qPrintable(texts.at(row))) << row << ends.at(row) << texts.at(row);
}

void TestWindowQueue::each_state()
{
    QFETCH(int, row);
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    run_the_batch();

    QListWidget *list = window->file_list;
    const EntryState &status = window->controller->file_statuses().at(row);
    QCOMPARE(status.kind, kind);
    QVERIFY2(status.short_text().startsWith(text), qPrintable(status.short_text()));
    // The entry's text stays its path; its state is what a screen reader hears after it.
    QCOMPARE(list->item(row)->text(), in(names.at(row)));
    QTRY_VERIFY(description_of(list, row).startsWith(status.short_text()));
    QVERIFY(list->item(row)->toolTip().startsWith(in(names.at(row)) + QLatin1Char('\n') + status.short_text()));
    QVERIFY(!list->item(row)->icon().isNull());
    if (kind == Kind::failed)
        QVERIFY2(status.cause.contains(QLatin1String("Permission denied")), qPrintable(status.cause));
    if (kind == Kind::not_run)
        QVERIFY2(status.cause.contains(in(QStringLiteral("a.wav"))), qPrintable(status.cause));
    // Only a result that is there leads to its folder.
    const bool has_result = kind == Kind::converted || kind == Kind::already_converted;
    QCOMPARE(!window->queue_view->result_of(row).isEmpty(), has_result);
    // A result the desktop cannot open, nor show in its folder, is said in the log.
    if (has_result) {
        const QString result = QDir::toNativeSeparators(window->queue_view->result_of(row));
        window->queue_view->open_url = [](const QUrl &) { return false; };
        QVERIFY(!window->queue_view->open(row));
        QVERIFY2(window->log_text->toPlainText().contains("Could not open " + result + ": "),
                 qPrintable(window->log_text->toPlainText()));
        QVERIFY(window->queue_view->show_in_folder(row));
        QTRY_VERIFY_WITH_TIMEOUT(window->log_text->toPlainText().contains("Could not show " + result + " in its folder"),
                                 20000);
    }

    // The states stay after the batch, until a setting changes.
    QCOMPARE(window->controller->file_statuses().at(row).kind, kind);
    window->audio_bitrate_spin->setValue(96);
    QVERIFY(window->controller->file_statuses().isEmpty());
    QTRY_COMPARE(description_of(list, row), QString());
}

void TestWindowQueue::controls_held_during_the_batch()
{
    auto editing = [this] {
        return QList<QWidget *>{window->file_panel->add_btn, window->file_panel->add_folder_btn,
                                window->file_panel->remove_btn,
                                window->file_panel->clear_btn, window->settings_panel, window->browse_btn,
                                window->skip_existing_check, window->encode_btn, window->retry_btn,
                                window->files_at_once_spin};
    };
    auto none_enabled = [&] {
        for (QWidget *control : editing()) {
            if (control->isEnabled())
                return false;
        }
        return true;
    };
    run_the_batch([&] {
        QVERIFY(none_enabled());
        QVERIFY(window->pause_btn->isEnabled() && window->cancel_btn->isEnabled());
        // Neither "Clear All" nor a drop changes the batch's list.
        window->clear_files();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(dir->filePath(QStringLiteral("a.wav")))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->file_list->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QCOMPARE(window->file_list->count(), names.size());
        // Still held while paused.
        window->pause_btn->click();
        QTRY_VERIFY(window->batch_paused());
        QVERIFY(none_enabled());
    });
    // All back at the end of the cancelled batch, "Same as Input" and "Keep the
    // folders' layout" only with a folder.
    for (QWidget *control : editing())
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName() + control->metaObject()->className()));
    QVERIFY(!window->reset_output_dir_btn->isEnabled());
    QVERIFY(!window->mirror_folders_check->isEnabled());
    QVERIFY(!window->pause_btn->isEnabled());
    QVERIFY(!window->cancel_btn->isEnabled());
}

void TestWindowQueue::retry_with_the_batch_settings()
{
    run_the_batch();
    QVERIFY(window->retry_btn->isEnabled());
    const QString bin = dir->filePath(QStringLiteral("bin"));
    QFile::remove(QDir(bin).filePath(QStringLiteral("args.log")));
    QVERIFY(stand_in::set_orders(bin, QStringLiteral("log {dir}/args.log\n")));
    // Settings the retry must not take: the window's, changed after the batch. The
    // entries' states go; the retry stays.
    window->audio_bitrate_spin->setValue(96);
    window->format_combo->setCurrentText(QStringLiteral("ogg"));
    // A count above the batch's on a machine of any size.
    window->files_at_once_spin->setMaximum(std::max(window->files_at_once_spin->maximum(), 2));
    window->files_at_once_spin->setValue(window->files_at_once_spin->maximum());
    QVERIFY(window->controller->file_statuses().isEmpty());
    QVERIFY(window->retry_btn->isEnabled());
    // Its tooltip and its log line say which settings it runs with: the batch's.
    QVERIFY2(window->retry_btn->toolTip().endsWith("\nRetry 4 files as mp3, 192 kbps, 44100 Hz, the settings of "
                                                   "their batch."),
             qPrintable(window->retry_btn->toolTip()));

    const int before = watcher->count(QStringLiteral("Complete"));
    window->retry_btn->click();
    QVERIFY(window->batch_running());
    // Its files at once too, which the box shows.
    QCOMPARE(window->controller->files_at_once(), 1);
    QCOMPARE(window->files_at_once_spin->value(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(watcher->count(QStringLiteral("Complete")) > before, 60000);

    QStringList retried;
    for (const QStringList &run : stand_in::runs_in(QDir(bin).filePath(QStringLiteral("args.log")))) {
        retried << run.at(run.indexOf(QStringLiteral("-i")) + 1);
        QCOMPARE(run.at(run.indexOf(QStringLiteral("-b:a")) + 1), QStringLiteral("192k"));
        QVERIFY2(run.last().endsWith(QLatin1String(".mp3")), qPrintable(run.last()));
    }
    QCOMPARE(retried, (QStringList{in("b.wav"), in("c.wav"), in("f.wav"), in("g.wav")}));
    QVERIFY2(window->log_text->toPlainText().contains("Retrying 4 files as mp3, 192 kbps, 44100 Hz, the settings of "
                                                      "their batch"),
             qPrintable(window->log_text->toPlainText()));
    // The retried entries converted, the others as the first batch left them.
    const QList<EntryState> &after = window->controller->file_statuses();
    const QList<Kind> expected{Kind::converted, Kind::not_run,   Kind::converted, Kind::already_converted,
                               Kind::converted, Kind::converted, Kind::converted};
    QCOMPARE(after.size(), names.size());
    for (int row = 0; row < names.size(); ++row)
        QCOMPARE(after.at(row).kind, expected.at(row));
    QVERIFY(!window->retry_btn->isEnabled());
    // A change of the list ends the retry too.
    QVERIFY(stand_in::set_orders(bin, QString::fromLatin1(orders)));
    run_the_batch();
    window->file_list->addItem(in(QStringLiteral("h.wav")));
    QVERIFY(!window->retry_btn->isEnabled());
}

void TestWindowQueue::a_change_of_the_list_ends_states_and_retry_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("an entry added") << "add";
    // The rows below it move up: none may keep the state of the row it took the place of.
    QTest::newRow("the first entry removed") << "remove";
    QTest::newRow("the list cleared") << "clear";
}

void TestWindowQueue::a_change_of_the_list_ends_states_and_retry()
{
    QFETCH(QString, change);
    run_the_batch();
    QListWidget *list = window->file_list;
    QVERIFY(window->retry_btn->isEnabled());
    QCOMPARE(window->controller->file_statuses().size(), names.size());
    QTRY_VERIFY(!description_of(list, 0).isEmpty());

    if (change == QLatin1String("add")) {
        list->addItem(in(QStringLiteral("h.wav")));
    } else if (change == QLatin1String("remove")) {
        list->clearSelection();
        list->item(0)->setSelected(true);
        window->file_panel->remove_btn->click();
        QCOMPARE(list->count(), names.size() - 1);
        QCOMPARE(list->item(0)->text(), in(names.at(1)));
    } else {
        window->file_panel->clear_btn->click();
        QCOMPARE(list->count(), 0);
    }
    QVERIFY(window->controller->file_statuses().isEmpty());
    QVERIFY(!window->controller->can_retry());
    QVERIFY(!window->retry_btn->isEnabled());
    for (int row = 0; row < list->count(); ++row) {
        QTRY_COMPARE(description_of(list, row), QString());
        for (const char *state : {"Converted", "Not run", "Failed", "Already converted", "Timed out", "Cancelled",
                                  "Not started"})
            QVERIFY2(!list->item(row)->toolTip().contains(QLatin1String(state)), qPrintable(list->item(row)->toolTip()));
    }
}

// A long folder or file name is elided in the middle, whole in its tooltip and for
// screen readers, and the window asks for no more width than before.
void TestWindowQueue::long_names_never_widen_the_window()
{
    const int before = window->minimumSizeHint().width();
    const QString long_name = QStringLiteral("/media/") + QString(40, QLatin1Char('d')) + QStringLiteral("/")
                              + QString(300, QLatin1Char('n')) + QStringLiteral(".wav");
    window->output_dir_label->setText(long_name);
    window->status_label->setText(QStringLiteral("Encoding file 1/1: ") + long_name);
    window->file_panel->add_paths({long_name});
    QTRY_COMPARE(window->file_list->count(), int(names.size()) + 1);
    QCOMPARE(window->minimumSizeHint().width(), before);
    window->resize(window->minimumSize());
    QTRY_VERIFY(window->width() < 1200);
    for (QLabel *label : {window->output_dir_label, window->status_label}) {
        QVERIFY(label->width() < label->fontMetrics().horizontalAdvance(label->text()));
        QVERIFY(label->text().endsWith(QLatin1String(".wav")));
        QCOMPARE(shown_text(label), label->text());
    }
    QCOMPARE(window->file_list->item(window->file_list->count() - 1)->text(), QDir::toNativeSeparators(long_name));
    QVERIFY(window->file_list->item(window->file_list->count() - 1)->toolTip().startsWith(QDir::toNativeSeparators(long_name)));
}

void TestWindowQueue::running_entry_scrolled_into_view_data()
{
    QTest::addColumn<bool>("user_scrolls");
    QTest::newRow("left to the window") << false;
    QTest::newRow("scrolled by the user") << true;
}

// Sixty entries, the fiftieth hanging: it is scrolled into view when it starts, unless
// the user has scrolled the list during the batch.
void TestWindowQueue::running_entry_scrolled_into_view()
{
    QFETCH(bool, user_scrolls);
    window->clear_files();
    QStringList paths;
    for (int i = 1; i <= 60; ++i)
        paths << in(QStringLiteral("clip%1.wav").arg(i, 2, 10, QLatin1Char('0')));
    window->file_list->addItems(paths);
    // The first takes a moment, for the user to scroll meanwhile.
    QVERIFY(stand_in::set_orders(dir->filePath(QStringLiteral("bin")),
                                 QStringLiteral("[clip01.wav]\nsleep 1500\n[clip50.wav]\nhang 60\n")));
    QListWidget *list = window->file_list;
    window->resize(1100, 850);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->encode_btn->click();
    // The first entry runs, in view at the top; the user may scroll away from it.
    QTRY_COMPARE_WITH_TIMEOUT(window->controller->file_statuses().at(0).kind, Kind::converting, 30000);
    if (user_scrolls)
        list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int scrolled_to = list->verticalScrollBar()->value();
    QTRY_COMPARE_WITH_TIMEOUT(window->controller->file_statuses().at(49).kind, Kind::converting, 60000);
    const QRect shown = list->viewport()->rect();
    if (user_scrolls) {
        QCOMPARE(list->verticalScrollBar()->value(), scrolled_to);
        QVERIFY(!shown.intersects(list->visualItemRect(list->item(49))));
    } else {
        QTRY_VERIFY(shown.contains(list->visualItemRect(list->item(49))));
    }
    window->cancel_btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window->batch_running(), 60000);
}

QTEST_MAIN(TestWindowQueue)
#include "test_window_queue.moc"
