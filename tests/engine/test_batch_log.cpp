// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's log as a file: its name from the time, its folder from the first job's
// output (the output folder, or beside the first input), the lines as written, a file
// of that name never replaced, and a folder that cannot take it.
#include "engine/results/batch_log.h"
#include "engine/job/encoding_job.h"
#include "engine/files/output_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using OptionalDir = std::optional<QString>;
// Lets the optional folder be a column type: addColumn and QFETCH carry values through QVariant,
// which needs the type declared to the meta-object system.
Q_DECLARE_METATYPE(OptionalDir)

class TestBatchLog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order declared here and pairs each one ending in _data with
    // the slot of the same stem, once per row; renaming one alone breaks the pair.
    void name_data();
    void name();
    void folder_data();
    void folder();
    void written_as_lines();
    void existing_file_kept();
    void folder_that_cannot_take_it();
};

// Seconds are cut off, not rounded: 02:14:59 gives 02-14, and 23:59:30 stays at 23-59 on the same
// day. The noon row pins the 24-hour clock and the zero padding of month and day.
void TestBatchLog::name_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");
    QTest::newRow("night") << QDateTime(QDate(2026, 12, 21), QTime(2, 14, 59)) << "Tarnwhistle 2026-12-21 02-14.log";
    QTest::newRow("noon") << QDateTime(QDate(2027, 1, 2), QTime(12, 0)) << "Tarnwhistle 2027-01-02 12-00.log";
    QTest::newRow("last minute") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)) << "Tarnwhistle 2026-12-31 23-59.log";
}

void TestBatchLog::name()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    QCOMPARE(batch_log_name(QStringLiteral("Tarnwhistle"), when), expected);
}

void TestBatchLog::folder_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<OptionalDir>("output_dir");
    QTest::addColumn<QString>("expected");
    // The folders are compared as plain strings, so inputs and expectations all take the
    // platform's separators; on Windows a forward slash left in one of them would fail the
    // comparison.
    const QString in = QDir::toNativeSeparators(QStringLiteral("/media/in"));
    const QString other = QDir::toNativeSeparators(QStringLiteral("/media/other"));
    const QString out = QDir::toNativeSeparators(QStringLiteral("/media/out"));
    const QString a = QDir::toNativeSeparators(QStringLiteral("/media/in/a.wav"));
    const QString b = QDir::toNativeSeparators(QStringLiteral("/media/other/b.wav"));
    QTest::newRow("beside the first input") << QStringList{a, b} << OptionalDir() << in;
    // The same two files reversed: the first job decides the folder, not the alphabet.
    QTest::newRow("beside the first input, other order") << QStringList{b, a} << OptionalDir() << other;
    QTest::newRow("the output folder") << QStringList{a, b} << OptionalDir(out) << out;
    // Without jobs there is no output path to take a folder from, so the result is empty even
    // though an output folder is set.
    QTest::newRow("no jobs") << QStringList() << OptionalDir(out) << QString();
}

void TestBatchLog::folder()
{
    QFETCH(QStringList, inputs);
    QFETCH(OptionalDir, output_dir);
    QFETCH(QString, expected);
    QList<EncodingJob> jobs;
    for (const QString &input : inputs) {
        EncodingJob job;
        job.input_file = input;
        // batch_log_folder() gets only the jobs, so the chosen output folder reaches it solely
        // through this path. With no folder set, the path lies beside the input.
        job.output_file = output_path_for(input, output_dir, QStringLiteral("mp3"));
        jobs << job;
    }
    QCOMPARE(batch_log_folder(jobs), expected);
}

void TestBatchLog::written_as_lines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The check mark and the umlaut take several bytes in UTF-8, so a log written in another
    // encoding fails the byte comparison below.
    const QStringList lines{QStringLiteral("Starting batch encode of 2 file(s)..."),
                            QStringLiteral("\u2713 Grüße tone_encoded.mp3: Success"),
                            QStringLiteral("Done: 1 converted, 1 failed.")};
    const BatchLogFile file = write_batch_log(dir.path(), QStringLiteral("Tarnwhistle 2026-12-21 02-14.log"), lines);
    QVERIFY2(file.written(), qPrintable(file.error));
    QCOMPARE(file.path, QDir::toNativeSeparators(dir.filePath(QStringLiteral("Tarnwhistle 2026-12-21 02-14.log"))));
    QFile written(file.path);
    // Opened without QIODevice::Text, which would turn "\r\n" into "\n" on reading and hide the
    // line ends being checked.
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
#if defined(Q_OS_WIN)
    const QByteArray end = "\r\n";
#else
    const QByteArray end = "\n";
#endif
    // join() puts a break only between the lines; the added end requires one after the last line
    // too, so three lines give three line ends.
    QCOMPARE(bytes, lines.join(QLatin1Char('\n')).toUtf8().replace("\n", end) + end);
    // Nothing else was written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Tarnwhistle 2026-12-21 02-14.log")});
}

void TestBatchLog::existing_file_kept()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("Tarnwhistle 2026-12-21 02-14.log");
    QFile earlier(dir.filePath(name));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier log\n");
    earlier.close();

    const BatchLogFile second = write_batch_log(dir.path(), name, {QStringLiteral("second")});
    QVERIFY2(second.written(), qPrintable(second.error));
    QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("Tarnwhistle 2026-12-21 02-14 (2).log"));
    // Both the plain name and "(2)" are taken by now, so the count has to move on to 3.
    const BatchLogFile third = write_batch_log(dir.path(), name, {QStringLiteral("third")});
    QCOMPARE(QFileInfo(third.path).fileName(), QStringLiteral("Tarnwhistle 2026-12-21 02-14 (3).log"));
    // Reading the first file back shows that neither later write replaced it or appended to it.
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("an earlier log\n"));
}

void TestBatchLog::folder_that_cannot_take_it()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only the path is made here, never the folder, so the write has nowhere to go.
    const QString gone = dir.filePath(QStringLiteral("gone"));
    const BatchLogFile file = write_batch_log(gone, QStringLiteral("Tarnwhistle 2026-12-21 02-14.log"), {"a line"});
    QVERIFY(!file.written());
    QVERIFY(!file.error.isEmpty());
    // A failed write still reports the full path it was meant for, next to the error text.
    QCOMPARE(file.path, QDir::toNativeSeparators(QDir(gone).filePath(QStringLiteral("Tarnwhistle 2026-12-21 02-14.log"))));
    // The failed write must not have created the missing folder either.
    QVERIFY(!QFileInfo::exists(gone));
}

QTEST_MAIN(TestBatchLog)
#include "test_batch_log.moc"
