// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's status line in each moment of a batch: before the first file, while a
// file runs or several at once, paused by the user or for the battery (its level known or not), and once a
// new batch has started.
#include "ui/batch/battery_pause.h"
#include "ui/batch/status_line.h"

#include <QtTest>

class TestStatusLine : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
};

void TestStatusLine::words_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("paused");

    const QString ready = QStringLiteral("Ready");
    const QString running = QStringLiteral("Encoding file 2/5: talk.wav");
    QTest::newRow("before any batch") << QStringList{} << ready << QString() << "Paused";
    QTest::newRow("before the first file") << QStringList{"batch"} << ready << ready << "Paused";
    QTest::newRow("a file runs") << QStringList{"batch", "file"} << ready << running
                                 << "Paused: file 2/5: talk.wav";
    QTest::newRow("battery low") << QStringList{"batch", "file", "low 9"} << ready << running
                                 << "Paused: the battery is low (9 %). Connect the power to go on.";
    QTest::newRow("battery low, its level unknown")
        << QStringList{"batch", "file", "low -1"} << ready << running
        << "Paused: the battery is low. Connect the power to go on.";
    QTest::newRow("ended") << QStringList{"batch", "file", "ended"} << "Encoding complete!" << running
                           << "Paused: file 2/5: talk.wav";
    // Several files at once: the line counts them and names the first of them.
    const QString three = QStringLiteral("Encoding 3 files, from file 2/5: talk.wav");
    QTest::newRow("three files run") << QStringList{"batch", "three"} << ready << three
                                     << "Paused: 3 files, from file 2/5: talk.wav";
    QTest::newRow("three files run, then one") << QStringList{"batch", "three", "file"} << ready << running
                                               << "Paused: file 2/5: talk.wav";
    QTest::newRow("a new batch forgets how many ran")
        << QStringList{"batch", "three", "ended", "batch", "file"} << "Encoding complete!" << running
        << "Paused: file 2/5: talk.wav";
    // A resume before the next batch's first file puts back what the line said.
    QTest::newRow("a new batch forgets the file")
        << QStringList{"batch", "file", "ended", "batch"} << "Encoding complete!" << "Encoding complete!"
        << "Paused";
}

void TestStatusLine::words()
{
    QFETCH(QStringList, events);
    QFETCH(QString, text);
    QFETCH(QString, running);
    QFETCH(QString, paused);

    StatusLine line;
    BatteryPause battery;
    QCOMPARE(battery.batch_started(), BatteryPause::Step::none);
    for (const QString &event : std::as_const(events)) {
        if (event == QLatin1String("batch")) {
            line.batch_started();
        } else if (event == QLatin1String("file")) {
            QCOMPARE(line.file_started(2, 5, QStringLiteral("talk.wav")), QStringLiteral("Encoding file 2/5: talk.wav"));
        } else if (event == QLatin1String("three")) {
            QCOMPARE(line.files_running(3, 2, 5, QStringLiteral("talk.wav")),
                     QStringLiteral("Encoding 3 files, from file 2/5: talk.wav"));
        } else if (event.startsWith(QLatin1String("low "))) {
            const int level = event.mid(4).toInt();
            QCOMPARE(battery.power_changed(PowerState(true, true, level)), BatteryPause::Step::pause);
        } else if (event == QLatin1String("ended")) {
            line.set(StatusLine::ended_text());
        } else {
            QFAIL(qPrintable(event));
        }
    }
    QCOMPARE(line.text(), text);
    QCOMPARE(line.running_text(), running);
    QCOMPARE(line.paused_text(battery), paused);
}

QTEST_GUILESS_MAIN(TestStatusLine)
#include "test_status_line.moc"
