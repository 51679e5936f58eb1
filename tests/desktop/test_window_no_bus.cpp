// SPDX-License-Identifier: GPL-3.0-or-later
// With no message bus at all (a bare X server, a build machine), the window runs a
// batch exactly as before: the desktop side asks nobody and writes nothing in the log.
// The bus addresses the test runner sets lead nowhere.

#include "tests/support/batch_stand_in.h"
#include "tests/ui/window_test_support.h"

#include "desktop/batch_desktop.h"
#include "ui/window/encoder_window.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestWindowNoBus : public QObject
{
    Q_OBJECT

private slots:
    void batch_runs_as_before();
};

void TestWindowNoBus::batch_runs_as_before()
{
    QVERIFY(qgetenv("DBUS_SESSION_BUS_ADDRESS").startsWith("unix:path=/dev/null/"));
    QVERIFY(qgetenv("DBUS_SYSTEM_BUS_ADDRESS").startsWith("unix:path=/dev/null/"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(stand_in::install_batch(dir.path()));
    ModalWatcher watcher;
    EncoderWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.file_list->addItems({QDir(dir.path()).filePath("a.wav"), QDir(dir.path()).filePath("b.wav")});
    window.encode_btn->click();
    SleepInhibitor *inhibitor = window.desktop->sleep_inhibitor();
    QVERIFY(inhibitor->wanted());
    QVERIFY(!inhibitor->asking());
    QTRY_COMPARE_WITH_TIMEOUT(watcher.count(QStringLiteral("Complete")), 1, 60000);

    QCOMPARE(inhibitor->method(), SleepInhibitor::Method::None);
    QVERIFY(!inhibitor->wanted());
    const QStringList lines = log_lines(window);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.first(), QStringLiteral("Starting batch encode of 2 file(s)..."));
    QCOMPARE(lines.at(7), QStringLiteral("Completed 2/2 files"));
    QCOMPARE(lines.last(), QStringLiteral("Done: 1 converted, 1 failed."));
    QCOMPARE(window.status_label->text(), QStringLiteral("Encoding complete!"));
}

QTEST_MAIN(TestWindowNoBus)
#include "test_window_no_bus.moc"
