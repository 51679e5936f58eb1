// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The set-up of the tests that run batches through the real window with the stand-in
// ffmpeg and the batch tests' orders (tests/support/batch_stand_in.h): one folder for the whole test case with the stand-in
// first on PATH, and for each test a fresh window, shown, whose modal boxes a
// ModalWatcher deals with. A test class derives from StandInWindowTest and calls its
// steps from initTestCase(), init() and cleanup().

#include "tests/support/batch_stand_in.h"
#include "tests/ui/window_test_support.h"
#include "ui/window/encoder_window.h"

#include <QDir>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class StandInWindowTest : public QObject
{
protected:
    // initTestCase(): QVERIFY(install_stand_in()).
    bool install_stand_in() { return dir.isValid() && stand_in::install_batch(dir.path()); }
    // init(): QVERIFY(open_window()): the stand-in's runs forgotten, a new watcher and
    // a new window, shown.
    bool open_window()
    {
        stand_in::forget_runs(dir.path());
        watcher = std::make_unique<ModalWatcher>();
        return show_window();
    }
    // A new window, shown, for a test that sets up its watcher itself.
    bool show_window() { return show_new_window(window); }
    // cleanup(): the window first, then the watcher of its boxes.
    void close_window()
    {
        window.reset();
        watcher.reset();
    }

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    // Whether the window's status line says `status` within the bound.
    bool wait_for_status(const QString &status, int timeout_ms = 20000)
    {
        return QTest::qWaitFor([&] { return window->status_label->text() == status; }, timeout_ms);
    }
    // The pid of the stand-in's slow run once it has started within the bound, else 0.
    qint64 wait_for_slow_run(int timeout_ms = 20000)
    {
        return QTest::qWaitFor([&] { return stand_in::slow_pid(dir.path()) > 0; }, timeout_ms)
                   ? stand_in::slow_pid(dir.path())
                   : 0;
    }

    QTemporaryDir dir;
    std::unique_ptr<ModalWatcher> watcher;
    std::unique_ptr<EncoderWindow> window;
};
