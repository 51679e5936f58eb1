// SPDX-License-Identifier: GPL-3.0-or-later
// "Show in Folder" against a stand-in file manager on a private session bus: the file
// is asked for by its URI (spaces and letters outside ASCII encoded), and without a
// file manager on the bus the folder is opened instead.

#include "private_buses.h"
#include "stand_in_services.h"

#include "desktop/show_in_folder.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

#include <memory>

class TestShowInFolder : public QObject
{
    Q_OBJECT

private slots:
    void file_manager_shows_the_file_data();
    void file_manager_shows_the_file();
    void folder_opened_without_a_file_manager();
};

void TestShowInFolder::file_manager_shows_the_file_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("uri");
    QTest::newRow("plain") << "/media/out/talk_encoded.mp3" << "file:///media/out/talk_encoded.mp3";
    QTest::newRow("spaces and accents") << "/media/Grüße/a b_encoded.mkv"
                                        << "file:///media/Gr%C3%BC%C3%9Fe/a%20b_encoded.mkv";
    QTest::newRow("hash and percent") << "/media/#1 100%_encoded.ogg" << "file:///media/%231%20100%25_encoded.ogg";
}

void TestShowInFolder::file_manager_shows_the_file()
{
    QFETCH(QString, file);
    QFETCH(QString, uri);
    StandInFileManager manager(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    QVERIFY(manager.ready());
    QStringList opened;
    show_in_folder(file, this, [&](const QString &folder) { opened << folder; });
    QTRY_COMPARE_WITH_TIMEOUT(manager.shown.size(), 1, 30000);
    QCOMPARE(manager.shown.at(0), QStringList{uri});
    QCOMPARE(manager.startup_ids.at(0), QString());
    QVERIFY(opened.isEmpty());
}

void TestShowInFolder::folder_opened_without_a_file_manager()
{
    QStringList opened;
    show_in_folder(QStringLiteral("/media/out/talk_encoded.mp3"), this, [&](const QString &folder) { opened << folder; });
    QTRY_COMPARE_WITH_TIMEOUT(opened, QStringList{QStringLiteral("/media/out")}, 30000);
}

DESKTOP_TEST_MAIN(TestShowInFolder)
#include "test_show_in_folder.moc"
