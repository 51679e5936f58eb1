// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The set-up of the engine tests that run the worker against the stand-in ffmpeg
// (tests/support/stand_in.h): for each test a folder of its own whose bin folder holds
// the stand-in, first on PATH, with the orders the test gives every run; PATH as it
// was again after each test. A test class derives from StandInEngineTest and calls
// its steps from initTestCase(), init() and cleanup().

#include "tests/support/stand_in.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class StandInEngineTest : public QObject
{
protected:
    // initTestCase(): the search path the tests start from.
    void keep_path() { saved_path = qgetenv("PATH"); }
    // init(): QVERIFY(make_folder(...)): a new folder with the stand-in in bin, first
    // on PATH, following `every_run` at every run (no sections yet).
    bool make_folder(const QString &every_run)
    {
        dir = std::make_unique<QTemporaryDir>();
        return dir->isValid() && install_stand_in(every_run);
    }
    // The stand-in (again) as bin/<name>, bin first on PATH, following `every_run` at
    // every run and no sections.
    bool install_stand_in(const QString &every_run, const QString &name = stand_in::program_name())
    {
        if (!stand_in::install(in(QStringLiteral("bin")), saved_path))
            return false;
        if (name != stand_in::program_name()
            && !QFile::rename(in(QStringLiteral("bin/")) + stand_in::program_name(), in(QStringLiteral("bin/")) + name))
            return false;
        first_orders = every_run;
        orders = every_run;
        return stand_in::set_orders(in(QStringLiteral("bin")), orders);
    }
    // cleanup(): PATH as it was, and the folder gone.
    void remove_folder()
    {
        qputenv("PATH", saved_path);
        dir.reset();
    }

    // The orders for every run, then `sections` in place of any given before.
    bool set_sections(const QString &sections)
    {
        orders = first_orders + sections;
        return stand_in::set_orders(in(QStringLiteral("bin")), orders);
    }
    // The orders so far, then `order` in a section for the input's final name
    // component, by which the stand-in tells its runs apart.
    bool add_section(const QString &name, const QString &order)
    {
        orders += QLatin1Char('[') + QFileInfo(name).fileName() + QStringLiteral("]\n") + order + QLatin1Char('\n');
        return stand_in::set_orders(in(QStringLiteral("bin")), orders);
    }

    // A path in the test's folder.
    QString in(const QString &name) const { return dir->filePath(name); }
    // The pid a run wrote to <input>.pid with the order "pid {input}.pid", or 0.
    qint64 pid_of(const QString &name) const { return stand_in::pid_in(in(name) + QStringLiteral(".pid")); }
    // Whether the stand-in ran for that input, by its <input>.pid.
    bool ran(const QString &name) const { return QFile::exists(in(name) + QStringLiteral(".pid")); }

    QByteArray saved_path;
    std::unique_ptr<QTemporaryDir> dir;

private:
    QString first_orders;
    QString orders;
};
