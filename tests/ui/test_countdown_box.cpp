// SPDX-License-Identifier: GPL-3.0-or-later
// The "When done:" choices and their texts, and the countdown box: window-modal over
// its window, counting down to its end, "Cancel" as the default and Escape button, the
// "Now" button, and the line about the log file.
#include "ui/batch/when_done.h"
#include "ui/power/countdown_box.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Choice = WhenDone::Choice;
using Action = PowerActions::Action;
using OptionalAction = std::optional<Action>;

// The data tables carry their cells as meta-types, so a type used in addColumn() and QFETCH() has
// to be known to Qt. The optional goes in under its alias, which is also the name the column is
// added with.
Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(OptionalAction)

class TestCountdownBox : public QObject
{
    Q_OBJECT

private slots:
    // A window for each box to be modal over.
    void init()
    {
        // QtTest calls init() before every test function and again for each row of a data table,
        // so no box meets a window left over from another row.
        window = std::make_unique<QMainWindow>();
        window->show();
        // Showing a window is asynchronous. Without this wait a box could be opened over a window
        // that is not on the screen yet.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Runs after a failed check too. The boxes are locals of the test functions, so each is
    // destroyed before the window it was given.
    void cleanup() { window.reset(); }

    void offered_data();
    void offered();
    void choices_data();
    void choices();
    void countdown_text_data();
    void countdown_text();
    void battery_pause_text();
    void counts_down_to_its_end();
    void cancel_is_default_and_escape_data();
    void cancel_is_default_and_escape();
    void now_button_ends_it_at_once();
    void log_line_shown_when_given();

private:
    std::unique_ptr<QMainWindow> window;
};

// The expected lists are compared in order: the two choices that need nothing of the system come
// first, and Suspend stands before Power off when both are there.
void TestCountdownBox::offered_data()
{
    QTest::addColumn<bool>("suspend");
    QTest::addColumn<bool>("power_off");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("both") << true << true << QStringList{"Do nothing", "Quit Tarnwhistle", "Suspend", "Power off"};
    QTest::newRow("suspend only") << true << false << QStringList{"Do nothing", "Quit Tarnwhistle", "Suspend"};
    QTest::newRow("power off only") << false << true << QStringList{"Do nothing", "Quit Tarnwhistle", "Power off"};
    QTest::newRow("neither") << false << false << QStringList{"Do nothing", "Quit Tarnwhistle"};
}

void TestCountdownBox::offered()
{
    QFETCH(bool, suspend);
    QFETCH(bool, power_off);
    QFETCH(QStringList, expected);
    QStringList texts;
    for (Choice choice : WhenDone::offered(suspend, power_off))
        texts << WhenDone::choice_text(choice);
    QCOMPARE(texts, expected);
    QCOMPARE(WhenDone::offered(suspend, power_off).first(), Choice::nothing);
}

// An empty optional means that the choice asks nothing of the system, which holds for quit as well
// as for nothing. The log file is kept for quit and power off, the two choices after which the
// program no longer runs, but not for suspend.
void TestCountdownBox::choices_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<OptionalAction>("action");
    QTest::addColumn<bool>("log_file");
    QTest::addColumn<QString>("now");
    QTest::newRow("nothing") << Choice::nothing << OptionalAction() << false << "";
    QTest::newRow("quit") << Choice::quit << OptionalAction() << true << "Quit Now";
    QTest::newRow("suspend") << Choice::suspend << OptionalAction(Action::suspend) << false << "Suspend Now";
    QTest::newRow("power off") << Choice::power_off << OptionalAction(Action::power_off) << true << "Power Off Now";
}

void TestCountdownBox::choices()
{
    QFETCH(Choice, choice);
    QFETCH(OptionalAction, action);
    QFETCH(bool, log_file);
    QFETCH(QString, now);
    QCOMPARE(WhenDone::system_action(choice), action);
    QCOMPARE(WhenDone::keeps_log_file(choice), log_file);
    QCOMPARE(WhenDone::now_text(choice), now);
}

// Only 1 takes the singular "second"; 0 is plural like 2 and 60.
void TestCountdownBox::countdown_text_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("power off, 60") << Choice::power_off << 60
                                   << "Tarnwhistle will power off the computer in 60 seconds.";
    QTest::newRow("power off, 1") << Choice::power_off << 1 << "Tarnwhistle will power off the computer in 1 second.";
    QTest::newRow("suspend, 2") << Choice::suspend << 2 << "Tarnwhistle will suspend the computer in 2 seconds.";
    QTest::newRow("suspend, 1") << Choice::suspend << 1 << "Tarnwhistle will suspend the computer in 1 second.";
    QTest::newRow("quit, 0") << Choice::quit << 0 << "Tarnwhistle will quit in 0 seconds.";
    QTest::newRow("quit, 1") << Choice::quit << 1 << "Tarnwhistle will quit in 1 second.";
}

void TestCountdownBox::countdown_text()
{
    QFETCH(Choice, choice);
    QFETCH(int, seconds);
    QFETCH(QString, expected);
    QCOMPARE(WhenDone::countdown_text(choice, seconds), expected);
}

void TestCountdownBox::battery_pause_text()
{
    QCOMPARE(WhenDone::battery_pause_text(9), QStringLiteral("Paused: the battery is low (9 %). Connect the power to go on."));
    // With -1 for the level the bracketed percentage is left out altogether, instead of showing as
    // "(-1 %)".
    QCOMPARE(WhenDone::battery_pause_text(-1), QStringLiteral("Paused: the battery is low. Connect the power to go on."));
    // The second argument is the error. Empty, it gives the sentence for a saved log; otherwise
    // the sentence changes and the error's text follows the colon.
    QCOMPARE(WhenDone::log_file_text(QStringLiteral("/out/Tarnwhistle 2026-12-21 02-14.log"), QString()),
             QStringLiteral("The batch's log has been saved as /out/Tarnwhistle 2026-12-21 02-14.log."));
    QCOMPARE(WhenDone::log_file_text(QStringLiteral("/ro/x.log"), QStringLiteral("Permission denied")),
             QStringLiteral("The batch's log could not be saved as /ro/x.log: Permission denied"));
}

// Runs in real time, about three seconds for a count from 3. The 60000 ms limits only bound the
// wait on a slow machine, as each wait ends once its condition holds.
void TestCountdownBox::counts_down_to_its_end()
{
    CountdownBox box(Choice::power_off, 3, QString(), window.get());
    QSignalSpy finished(&box, &QDialog::finished);
    box.open();
    QVERIFY(box.isVisible());
    QCOMPARE(box.windowModality(), Qt::WindowModal);
    QCOMPARE(QApplication::activeModalWidget(), &box);
    QCOMPARE(box.text_label->text(), QStringLiteral("Tarnwhistle will power off the computer in 3 seconds."));
    QVERIFY(!box.log_label->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(box.seconds_left(), 2, 60000);
    // Checked without another wait, so the text must already have changed when seconds_left()
    // does.
    QCOMPARE(box.text_label->text(), QStringLiteral("Tarnwhistle will power off the computer in 2 seconds."));
    QTRY_COMPARE_WITH_TIMEOUT(box.seconds_left(), 1, 60000);
    QCOMPARE(box.text_label->text(), QStringLiteral("Tarnwhistle will power off the computer in 1 second."));
    // wait() counts only signals that arrive while it runs. The count was just seen at 1 and no
    // events have been handled since, so the end is still to come.
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toInt(), int(QDialog::Accepted));
    QCOMPARE(box.seconds_left(), 0);
    QVERIFY(!box.isVisible());
}

void TestCountdownBox::cancel_is_default_and_escape_data()
{
    // A key of 0 stands for no key at all: the test then clicks the Cancel button.
    QTest::addColumn<int>("key");
    // Where the focus is when the key comes: as the box opened, or off the buttons.
    QTest::addColumn<bool>("on_text");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter with the focus on the text") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape with the focus on the text") << int(Qt::Key_Escape) << true;
    QTest::newRow("Cancel clicked") << 0 << false;
}

void TestCountdownBox::cancel_is_default_and_escape()
{
    QFETCH(int, key);
    QFETCH(bool, on_text);
    CountdownBox box(Choice::suspend, 60, QString(), window.get());
    QSignalSpy finished(&box, &QDialog::finished);
    box.open();
    // Focus and key handling depend on the box being the active window, not merely a visible one.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QVERIFY(box.cancel_btn->isDefault());
    QVERIFY(!box.now_btn->isDefault());
    QCOMPARE(box.cancel_btn->text(), QStringLiteral("Cancel"));
    QCOMPARE(box.now_btn->text(), QStringLiteral("Suspend Now"));
    QCOMPARE(box.cancel_btn->objectName(), QStringLiteral("countdown_cancel_btn"));
    QCOMPARE(box.now_btn->objectName(), QStringLiteral("countdown_now_btn"));
    if (on_text) {
        // With the focus on a label, no button receives Enter directly; the dialog has to pass it
        // to its default button, which must be Cancel.
        box.text_label->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(box.text_label), 60000);
    }
    // keyClick() delivers to the widget it is given and does not look for the focus itself, so the
    // focused widget is passed, or the box when there is none.
    if (key)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box, Qt::Key(key));
    else
        box.cancel_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QCOMPARE(finished.first().at(0).toInt(), int(QDialog::Rejected));
    // Shows that the key or click ended the box, not a count that ran out.
    QVERIFY(box.seconds_left() > 0);
}

void TestCountdownBox::now_button_ends_it_at_once()
{
    CountdownBox box(Choice::quit, 60, QString(), window.get());
    QSignalSpy finished(&box, &QDialog::finished);
    box.open();
    QCOMPARE(box.text_label->text(), QStringLiteral("Tarnwhistle will quit in 60 seconds."));
    // click() emits its signals before it returns, so the next line can count them without
    // waiting.
    box.now_btn->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toInt(), int(QDialog::Accepted));
    // The button accepts the box with the count still at 60. The result is Accepted, the same as
    // at the end of a full countdown.
    QCOMPARE(box.seconds_left(), 60);
}

void TestCountdownBox::log_line_shown_when_given()
{
    // A file name may contain what looks like markup. A label left to detect the format itself
    // could take the tags as bold text and show a wrong path, hence the plain text format checked
    // below.
    const QString note = WhenDone::log_file_text(QStringLiteral("/out/<b>Tarnwhistle</b>.log"), QString());
    CountdownBox box(Choice::power_off, 60, note, window.get());
    box.open();
    QVERIFY(box.log_label->isVisible());
    QCOMPARE(box.log_label->text(), note);
    QCOMPARE(box.log_label->textFormat(), Qt::PlainText);
    QVERIFY(!box.accessibleName().isEmpty());
    // A screen reader gets the same countdown sentence that is on the screen.
    QCOMPARE(box.accessibleDescription(), box.text_label->text());
    box.reject();
}

// Widgets need a QApplication, which the guiless variant of this macro does not create.
QTEST_MAIN(TestCountdownBox)
#include "test_countdown_box.moc"
