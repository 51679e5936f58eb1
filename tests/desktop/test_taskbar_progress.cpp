// SPDX-License-Identifier: GPL-3.0-or-later
// The taskbar button's progress: the states a batch goes through, seen through a
// recording sink in place of the system's taskbar, its pace, the window's batch with
// its "Complete" box, and on Windows the system's own calls on a real window.
#include "desktop/batch_desktop.h"
#include "desktop/launcher_entry.h"
#include "desktop/taskbar_progress.h"
#include "ui/window/encoder_window.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QtTest>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

namespace {

// Turns one sink call into text with the progress fixed at three decimals, so a third reads
// "0.333" and the tests can compare plain strings. For none the progress is dropped, so whatever
// number comes with it makes no difference.
QString shown(TaskbarProgress::State state, double progress)
{
    switch (state) {
    case TaskbarProgress::State::none:
        return QStringLiteral("none");
    case TaskbarProgress::State::normal:
        return QStringLiteral("normal %1").arg(progress, 0, 'f', 3);
    case TaskbarProgress::State::paused:
        return QStringLiteral("paused %1").arg(progress, 0, 'f', 3);
    case TaskbarProgress::State::error:
        return QStringLiteral("error %1").arg(progress, 0, 'f', 3);
    }
    // Reached only with a value outside the enumerators; no step expects an empty text.
    return QString();
}

// The list without repeats of a line right after itself.
QStringList without_repeats(const QStringList &lines)
{
    // Only neighbours are merged: a, a, b, a becomes a, b, a. A return to an earlier state
    // therefore still counts as a change.
    QStringList result;
    for (const QString &line : lines) {
        if (result.isEmpty() || result.last() != line)
            result << line;
    }
    return result;
}

} // namespace

class TestTaskbarProgress : public QObject
{
    Q_OBJECT

private slots:
    void states_follow_the_batch_data();
    void states_follow_the_batch();
    void updates_a_few_times_a_second();
    void window_shows_failures_until_seen();
    void real_taskbar_calls();
};

void TestTaskbarProgress::states_follow_the_batch_data()
{
    // Each step: what the window tells the desktop, then what the button shows after it.
    //   start N | job N | progress N POS DUR | done N | pause | resume | close
    //   | end FAILED [CANCELLED] | seen
    QTest::addColumn<QStringList>("steps");

    // The bar is files done plus the current file's share, over the batch's total. With two files,
    // 500 of 1000 in the first gives 0.5 / 2 = 0.250, and 250 of 1000 in the second gives 1.25 / 2
    // = 0.625. A report that comes in while paused must not turn the button back to normal.
    QTest::newRow("paused on the way, one file failed")
        << QStringList{"start 2 > normal 0.000",       "job 1 > normal 0.000",  "progress 1 500 1000 > normal 0.250",
                       "pause > paused 0.250",         "progress 1 500 1000 > paused 0.250",
                       "resume > normal 0.250",        "progress 1 1000 1000 > normal 0.500",
                       "done 1 > normal 0.500",        "job 2 > normal 0.500",  "progress 2 250 1000 > normal 0.625",
                       "done 2 > normal 1.000",        "end 1 > error 1.000",   "seen > none"};
    QTest::newRow("all converted")
        << QStringList{"start 1 > normal 0.000", "job 1 > normal 0.000", "progress 1 250 1000 > normal 0.250",
                       "done 1 > normal 1.000", "end 0 > none"};
    // A file stopped by the cancel has not failed.
    QTest::newRow("cancelled while paused")
        << QStringList{"start 3 > normal 0.000", "job 1 > normal 0.000",  "progress 1 900 1000 > normal 0.300",
                       "pause > paused 0.300",   "done 1 > paused 0.333", "end 0 1 > none"};
    // The error keeps the progress reached, 2 of 3 files, instead of filling the bar.
    QTest::newRow("cancelled after a failure")
        << QStringList{"start 3 > normal 0.000", "job 1 > normal 0.000", "done 1 > normal 0.333",
                       "job 2 > normal 0.333",   "done 2 > normal 0.667", "end 1 1 > error 0.667", "seen > none"};
    // A duration of -1 gives no share of the file, so the bar stays at 0 until the file is done
    // and then moves to 1 / 2.
    QTest::newRow("unknown duration")
        << QStringList{"start 2 > normal 0.000", "job 1 > normal 0.000", "progress 1 5000 -1 > normal 0.000",
                       "done 1 > normal 0.500",  "end 1 > error 0.500",  "seen > none"};
    // After the window has closed, a batch with a failure ends in none, where the same end would
    // otherwise stay red until seen.
    QTest::newRow("window closed during the batch")
        << QStringList{"start 2 > normal 0.000", "job 1 > normal 0.000", "progress 1 500 1000 > normal 0.250",
                       "close > normal 0.250",   "done 1 > normal 0.500", "end 1 > none"};
    // A new start replaces the red state without a "seen" before it, and progress counts against
    // the new total: 1 of 4 is 0.250. A "seen" after a clean end changes nothing.
    QTest::newRow("next batch while the failure is shown")
        << QStringList{"start 1 > normal 0.000", "job 1 > normal 0.000", "done 1 > normal 1.000",
                       "end 1 > error 1.000",    "start 4 > normal 0.000", "job 1 > normal 0.000",
                       "done 1 > normal 0.250",  "end 0 > none",           "seen > none"};
}

void TestTaskbarProgress::states_follow_the_batch()
{
    QFETCH(QStringList, steps);
    BatchDesktop desktop(QStringLiteral("Tarnwhistle"), QStringLiteral("org.brackenmoor.Tarnwhistle"));
    QStringList received;
    desktop.taskbar_progress()->set_sink([&](TaskbarProgress::State state, double progress) {
        received << shown(state, progress);
        return true;
    });

    QStringList expected;
    for (const QString &step : std::as_const(steps)) {
        // The left part is the call to make, the right part the text the button must then show.
        const QStringList parts = step.split(QStringLiteral(" > "));
        const QStringList words = parts.at(0).split(' ');
        const QString &what = words.at(0);
        // Index 0 is the step's name, so the arguments count from 1: in "progress 1 500 1000",
        // number(2) is 500.
        const auto number = [&](int i) { return words.at(i).toLongLong(); };
        // An unknown name fails the test. For "end", the failures go into the second field and the
        // cancelled files into the fifth, 0 when left out: "end 1 1" passes {0, 1, 0, 0, 1}.
        if (what == "start")
            desktop.batch_started(int(number(1)));
        else if (what == "job")
            desktop.job_started(int(number(1)));
        else if (what == "progress")
            desktop.job_progress(int(number(1)), number(2), number(3));
        else if (what == "done")
            desktop.job_complete(int(number(1)));
        else if (what == "pause")
            desktop.batch_paused();
        else if (what == "resume")
            desktop.batch_resumed();
        else if (what == "close")
            desktop.window_closing();
        else if (what == "end")
            desktop.batch_ended(true, {0, int(number(1)), 0, 0, words.size() > 2 ? int(number(2)) : 0});
        else if (what == "seen")
            desktop.outcome_seen();
        else
            QFAIL(qPrintable(step));
        // An update may wait for the rest of its interval.
        const QString now = parts.at(1);
        // With nothing received and none expected there is no update to wait for, and the wait
        // would run into its timeout.
        if (now != QLatin1String("none") || !received.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(received.isEmpty() ? QString() : received.last(), now, 20000);
        expected << now;
    }
    // Nothing in between that the steps did not ask for, and nothing after the end.
    QTest::qWait(2 * LauncherEntry::min_interval_ms);
    // Both lists are merged first, because steps that change nothing repeat their text in the
    // expected list: "start 1" and "job 1" both give "normal 0.000".
    QCOMPARE(without_repeats(received), without_repeats(expected));
}

void TestTaskbarProgress::updates_a_few_times_a_second()
{
    BatchDesktop desktop(QStringLiteral("Tarnwhistle"), QStringLiteral("org.brackenmoor.Tarnwhistle"));
    QStringList received;
    desktop.taskbar_progress()->set_sink([&](TaskbarProgress::State state, double progress) {
        received << shown(state, progress);
        return true;
    });
    desktop.batch_started(1);
    desktop.job_started(1);
    // A report every millisecond or so for over a second.
    QElapsedTimer elapsed;
    // The reports move the bar by a millionth each, so this test is about how many updates arrive,
    // not about their values.
    elapsed.start();
    qint64 position = 0;
    while (elapsed.elapsed() < 1200) {
        desktop.job_progress(1, ++position, 1000000);
        // Waiting runs the event loop, which lets timers fire between the reports.
        QTest::qWait(1);
    }
    const qint64 span_ms = elapsed.elapsed();
    desktop.job_complete(1);
    desktop.batch_ended(true, {1, 0, 0, 0});

    // At least the dock's interval apart, beside the first, the last before the end
    // and the clearing.
    const qint64 most = span_ms / LauncherEntry::min_interval_ms + 3;
    // The division drops the remainder; if the interval were 100 ms, a span of 1250 ms would allow
    // 12 + 3 = 15 updates.
    QVERIFY2(received.size() <= most, qPrintable(QStringLiteral("%1 updates in %2 ms").arg(received.size()).arg(span_ms)));
    QVERIFY(received.size() >= 3);
    // No event loop runs after the last two calls, so the full bar and the clearing must both have
    // reached the sink by the time those calls return.
    QCOMPARE(received.mid(received.size() - 2), QStringList({"normal 1.000", "none"}));
}

// The window's batch in which every file fails (no FFmpeg anywhere): red while the
// "Complete" box is up, cleared once it is closed.
void TestTaskbarProgress::window_shows_failures_until_seen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray saved_path = qgetenv("PATH");
    // An empty directory as the whole PATH leaves no program to be found through it.
    qputenv("PATH", QFile::encodeName(QDir::toNativeSeparators(dir.path())));
    EncoderWindow window;
    QStringList received;
    window.desktop->taskbar_progress()->set_sink([&](TaskbarProgress::State state, double progress) {
        received << shown(state, progress);
        return true;
    });
    window.file_list->addItem(dir.filePath(QStringLiteral("a.wav")));

    QString while_box_up;
    QTimer poll;
    // The poll is set up before the batch starts, so it also runs inside the event loop of a modal
    // box.
    connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || received.isEmpty())
            return;
        // Read before the box is accepted, since closing it is what clears the button.
        while_box_up = received.last();
        box->accept();
    });
    poll.start(20);
    window.start_encoding();
    QTRY_VERIFY_WITH_TIMEOUT(!while_box_up.isEmpty(), 60000);
    // The comparisons below leave the function when they fail, so PATH is put back ahead of them.
    qputenv("PATH", saved_path);
    QCOMPARE(while_box_up, QStringLiteral("error 1.000"));
    QTRY_COMPARE_WITH_TIMEOUT(received.last(), QStringLiteral("none"), 20000);
    QCOMPARE(received.first(), QStringLiteral("normal 0.000"));
    QCOMPARE(received.mid(received.size() - 2), QStringList({"error 1.000", "none"}));
}

void TestTaskbarProgress::real_taskbar_calls()
{
#if defined(Q_OS_WIN)
    const HWND window = CreateWindowExW(0, L"STATIC", L"Tarnwhistle", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    QVERIFY2(window, qPrintable(QStringLiteral("CreateWindowExW failed: %1").arg(GetLastError())));
    // A visible top-level window gets a taskbar button; this shows it without taking the focus.
    ShowWindow(window, SW_SHOWNOACTIVATE);

    TaskbarProgress taskbar;
    // No window yet: nothing is sent.
    taskbar.set_window([] { return quintptr(0); });
    taskbar.show(0.5, TaskbarProgress::State::normal);
    taskbar.flush();
    QCOMPARE(taskbar.updates_sent(), 0);

    taskbar.set_window([window] { return quintptr(window); });
    // The first two entries differ only in state, so a change of state at the same progress must
    // count as an update.
    const QList<QPair<TaskbarProgress::State, double>> states{{TaskbarProgress::State::normal, 0.25},
                                                               {TaskbarProgress::State::paused, 0.25},
                                                               {TaskbarProgress::State::normal, 0.75},
                                                               {TaskbarProgress::State::error, 1.0}};
    for (const auto &state : states) {
        taskbar.show(state.second, state.first);
        // Flushed after each show(), so that no state is replaced by the next one before it is
        // sent.
        taskbar.flush();
    }
    taskbar.hide();
    // Four states and the hide() make five; the show() without a window is not counted.
    QCOMPARE(taskbar.updates_sent(), int(states.size()) + 1);
    QCOMPARE(taskbar.updates_refused(), 0);
    DestroyWindow(window);
#else
    QSKIP("the taskbar button's progress is Windows' own");
#endif
}

// With Qt Widgets in the build this macro creates a QApplication, which the encoder window and its
// message box need.
QTEST_MAIN(TestTaskbarProgress)
#include "test_taskbar_progress.moc"
