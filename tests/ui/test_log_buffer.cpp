// SPDX-License-Identifier: GPL-3.0-or-later
// The log's lines gathered: every line once and in order, a burst handed on together
// once per pass of the event loop, flush() at once, clear() dropping what waits.
#include "ui/batch/log_buffer.h"

#include <QtTest>

class TestLogBuffer : public QObject
{
    Q_OBJECT

private slots:
    void gathered_data();
    void gathered();
};

void TestLogBuffer::gathered_data()
{
    // Steps: a line's text appends it, "|" runs the event loop once it has had time to
    // hand on what waits, "flush" and "clear" call those. Each handing on is written as
    // its lines joined by ",", in brackets.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("sent");

    QTest::newRow("nothing") << QStringList{"|"} << "";
    QTest::newRow("a burst goes out together")
        << QStringList{"a", "b", "c", "|"} << "[a,b,c]";
    QTest::newRow("one pass after the other") << QStringList{"a", "|", "b", "c", "|", "d", "|"}
                                              << "[a][b,c][d]";
    QTest::newRow("flush at once, nothing left for the pass")
        << QStringList{"a", "b", "flush", "|"} << "[a,b]";
    QTest::newRow("flush with nothing waiting") << QStringList{"flush", "a", "|", "flush"} << "[a]";
    QTest::newRow("clear drops what waits") << QStringList{"a", "clear", "b", "|"} << "[b]";
}

void TestLogBuffer::gathered()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, sent);

    QString seen;
    LogBuffer log([&seen](const QStringList &lines) {
        seen += QLatin1Char('[') + lines.join(QLatin1Char(',')) + QLatin1Char(']');
    });
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("|")) {
            // The pass that hands the lines on, however late the machine runs it.
            QTest::qWait(50);
        } else if (step == QLatin1String("flush")) {
            log.flush();
        } else if (step == QLatin1String("clear")) {
            log.clear();
        } else {
            log.append(step);
        }
    }
    QCOMPARE(seen, sent);
}

QTEST_GUILESS_MAIN(TestLogBuffer)
#include "test_log_buffer.moc"
