// SPDX-License-Identifier: GPL-3.0-or-later
// What happens at the end of a batch that ended by itself, against python3-dbusmock's
// login manager on the test's private system bus: the "When done:" box offers what the
// login manager allows and starts at "Do nothing"; the countdown box over the window;
// "Cancel" keeps the computer on, "Power Off Now" / "Suspend Now" and the countdown's
// end call the login manager's method once; the log file is written before "Power
// off" and "Quit" with the batch's log lines and never otherwise; "Quit" closes the
// window; a window closed during the countdown does nothing more.

#include "mock_services.h"
#include "private_buses.h"

#include "desktop/batch_desktop.h"
#include "engine/results/batch_log.h"
#include "engine/job/encoding_job.h"
#include "ui/power/countdown_box.h"
#include "ui/power/end_of_batch.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Choice = WhenDone::Choice;

Q_DECLARE_METATYPE(Choice)

namespace {

const QStringList batch_log{QStringLiteral("Starting batch encode of 1 file(s)..."),
                            QStringLiteral("\u2713 a_encoded.mp3: Success"), QStringLiteral("Done: 1 converted.")};

// How the countdown box is ended in a case.
enum class Answer { countdown, now, cancel, window_closed };

} // namespace

Q_DECLARE_METATYPE(Answer)

class TestEndOfBatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offers_what_the_login_manager_allows_data();
    void offers_what_the_login_manager_allows();
    void nothing_to_do();
    void countdown_and_action_data();
    void countdown_and_action();

private:
    // Makes the window, its box and the desktop side, once the login manager answers
    // with `parameters`; true when "Suspend" and "Power off" are offered as asked.
    bool set_up(const QVariantMap &parameters = {});
    QStringList offered() const
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    QList<EncodingJob> jobs() const
    {
        EncodingJob job;
        job.input_file = QDir(dir.path()).filePath(QStringLiteral("in/a.wav"));
        job.output_file = QDir(dir.path()).filePath(QStringLiteral("out/a_encoded.mp3"));
        return {job};
    }
    QStringList log_files() const
    {
        return QDir(QDir(dir.path()).filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.log")}, QDir::Files);
    }

    QTemporaryDir dir;
    std::unique_ptr<MockLoginManager> logind;
    std::unique_ptr<QMainWindow> window;
    QComboBox *combo = nullptr;
    BatchDesktop *desktop = nullptr;
    EndOfBatch *end = nullptr;
};

void TestEndOfBatch::init()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")));
    for (const QString &file : log_files())
        QVERIFY(QFile::remove(QDir(dir.path()).filePath(QStringLiteral("out/") + file)));
}

void TestEndOfBatch::cleanup()
{
    window.reset();
    logind.reset();
}

bool TestEndOfBatch::set_up(const QVariantMap &parameters)
{
    logind = std::make_unique<MockLoginManager>(parameters);
    if (!logind->ready()) {
        qWarning() << logind->error;
        return false;
    }
    window = std::make_unique<QMainWindow>();
    combo = new QComboBox(window.get());
    combo->setObjectName(QStringLiteral("when_done_combo"));
    window->setCentralWidget(combo);
    desktop = new BatchDesktop(QStringLiteral("Tarnwhistle"), QStringLiteral("org.brackenmoor.Tarnwhistle"), window.get());
    end = new EndOfBatch(combo, desktop, window.get());
    end->countdown_seconds = 2;
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    // Both answers are in once the login manager has recorded both questions and the
    // box shows what they said.
    const bool suspend = parameters.value(QStringLiteral("CanSuspend"), QStringLiteral("yes")) == QLatin1String("yes");
    const bool power_off = parameters.value(QStringLiteral("CanPowerOff"), QStringLiteral("yes")) == QLatin1String("yes");
    return QTest::qWaitFor(
        [&] {
            return logind->calls().size() >= 2 && (combo->findText(QStringLiteral("Suspend")) >= 0) == suspend
                   && (combo->findText(QStringLiteral("Power off")) >= 0) == power_off;
        },
        60000);
}

void TestEndOfBatch::offers_what_the_login_manager_allows_data()
{
    QTest::addColumn<QString>("can_suspend");
    QTest::addColumn<QString>("can_power_off");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("both") << "yes" << "yes" << QStringList{"Do nothing", "Quit Tarnwhistle", "Suspend", "Power off"};
    QTest::newRow("a password for power off") << "yes" << "challenge"
                                              << QStringList{"Do nothing", "Quit Tarnwhistle", "Suspend"};
    QTest::newRow("no suspend") << "no" << "yes" << QStringList{"Do nothing", "Quit Tarnwhistle", "Power off"};
    QTest::newRow("neither") << "na" << "challenge" << QStringList{"Do nothing", "Quit Tarnwhistle"};
}

void TestEndOfBatch::offers_what_the_login_manager_allows()
{
    QFETCH(QString, can_suspend);
    QFETCH(QString, can_power_off);
    QFETCH(QStringList, expected);
    QVERIFY(set_up({{QStringLiteral("CanSuspend"), can_suspend}, {QStringLiteral("CanPowerOff"), can_power_off}}));
    QCOMPARE(offered(), expected);
    QCOMPARE(combo->currentText(), QStringLiteral("Do nothing"));
    QCOMPARE(end->choice(), Choice::nothing);
    QCOMPARE(logind->calls_of(QStringLiteral("Suspend")).size() + logind->calls_of(QStringLiteral("PowerOff")).size(), 0);
}

// "Do nothing" goes straight on to what follows, with no box and no file.
void TestEndOfBatch::nothing_to_do()
{
    QVERIFY(set_up());
    int followed = 0;
    end->batch_ended(jobs(), batch_log, [&] { ++followed; });
    QCOMPARE(followed, 1);
    QVERIFY(!end->countdown());
    QVERIFY(log_files().isEmpty());
}

void TestEndOfBatch::countdown_and_action_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<Answer>("answer");
    // The login manager's method called, if any; whether the window stays, and whether
    // what follows the countdown ran.
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("log_file");
    QTest::addColumn<bool>("window_stays");
    QTest::addColumn<bool>("followed");

    QTest::newRow("power off at zero") << Choice::power_off << Answer::countdown << "PowerOff" << true << true << true;
    QTest::newRow("power off now") << Choice::power_off << Answer::now << "PowerOff" << true << true << true;
    QTest::newRow("power off cancelled") << Choice::power_off << Answer::cancel << "" << true << true << true;
    QTest::newRow("power off, window closed") << Choice::power_off << Answer::window_closed << "" << true << false
                                              << false;
    QTest::newRow("suspend at zero") << Choice::suspend << Answer::countdown << "Suspend" << false << true << true;
    QTest::newRow("suspend now") << Choice::suspend << Answer::now << "Suspend" << false << true << true;
    QTest::newRow("suspend cancelled") << Choice::suspend << Answer::cancel << "" << false << true << true;
    QTest::newRow("quit at zero") << Choice::quit << Answer::countdown << "" << true << false << false;
    QTest::newRow("quit now") << Choice::quit << Answer::now << "" << true << false << false;
    QTest::newRow("quit cancelled") << Choice::quit << Answer::cancel << "" << true << true << true;
}

void TestEndOfBatch::countdown_and_action()
{
    QFETCH(Choice, choice);
    QFETCH(Answer, answer);
    QFETCH(QString, method);
    QFETCH(bool, log_file);
    QFETCH(bool, window_stays);
    QFETCH(bool, followed);
    QVERIFY(set_up());
    const int index = combo->findData(int(choice));
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    QSignalSpy lines(end, &EndOfBatch::log_line);

    int follow_ups = 0;
    end->batch_ended(jobs(), batch_log, [&] { ++follow_ups; });
    QPointer<CountdownBox> box = end->countdown();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->parentWidget(), window.get());
    QVERIFY(box->cancel_btn->isDefault());
    QCOMPARE(box->text_label->text(), WhenDone::countdown_text(choice, 2));
    QCOMPARE(follow_ups, 0);

    // The log file is there while the countdown runs, and the box names it.
    QCOMPARE(log_files().size(), log_file ? 1 : 0);
    if (log_file) {
        const QString path = QDir::toNativeSeparators(QDir(dir.path()).filePath(QStringLiteral("out/") + log_files().first()));
        QCOMPARE(box->log_label->text(), WhenDone::log_file_text(path, QString()));
        QVERIFY(box->log_label->isVisible());
        QCOMPARE(lines.first().at(0).toString(), box->log_label->text());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(QString::fromUtf8(file.readAll()), batch_log.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QVERIFY(log_files().first().startsWith(QLatin1String("Tarnwhistle ")));
    } else {
        QVERIFY(!box->log_label->isVisible());
    }

    switch (answer) {
    case Answer::countdown:
        break;
    case Answer::now:
        box->now_btn->click();
        break;
    case Answer::cancel:
        box->cancel_btn->click();
        break;
    case Answer::window_closed:
        end->cancel();
        window->close();
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!box, 60000);
    if (!method.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(logind->calls_of(method).size(), 1, 60000);
    if (!window_stays)
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 60000);
    // Once the window's answer has been served nothing more comes: the login manager has
    // recorded what it was asked for, once, and nothing else.
    logind->calls();
    QCOMPARE(logind->calls_of(QStringLiteral("PowerOff")).size(), method == QLatin1String("PowerOff") ? 1 : 0);
    QCOMPARE(logind->calls_of(QStringLiteral("Suspend")).size(), method == QLatin1String("Suspend") ? 1 : 0);
    QCOMPARE(window->isVisible(), window_stays);
    QTRY_COMPARE_WITH_TIMEOUT(follow_ups, followed ? 1 : 0, 60000);
    QCOMPARE(log_files().size(), log_file ? 1 : 0);
    if (!method.isEmpty())
        QCOMPARE(logind->calls_of(method).first().arguments, QVariantList{false});
}

DESKTOP_TEST_MAIN(TestEndOfBatch)
#include "test_end_of_batch.moc"
