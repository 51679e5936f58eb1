// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/common/update_pacer.h"

#include <QObject>
#include <QtGlobal>

#include <functional>
#include <memory>

// The progress bar on the window's taskbar button on Windows (ITaskbarList3's
// SetProgressValue and SetProgressState). Updates are paced as the dock's are (at most
// one per LauncherEntry::min_interval_ms, the latest values win); hide() and flush()
// act at once. On other systems it does nothing. Lives on, and is called from, the UI
// thread.
class TaskbarProgress : public QObject
{
    Q_OBJECT

public:
    // How the bar looks: none (no bar), normal (green on Windows), paused (yellow),
    // error (red).
    enum class State { none, normal, paused, error };
    Q_ENUM(State)

    // Hands one update to the taskbar; false when the system refused it.
    using Sink = std::function<bool(State state, double progress)>;

    explicit TaskbarProgress(QObject *parent = nullptr);
    ~TaskbarProgress() override;

    // The window whose button shows the bar, as its native handle (an HWND on Windows;
    // 0 while there is none). Asked for only when an update goes out.
    void set_window(std::function<quintptr()> handle);
    // Where updates go instead of the system's taskbar.
    void set_sink(Sink sink);

    // Shows `progress` (0 to 1) in `state`.
    void show(double progress, State state);
    // An update still waiting goes out now.
    void flush();
    // Takes the bar off the button (after any update still waiting).
    void hide();

    // Updates handed on so far, and how many of them the system refused.
    int updates_sent() const { return sent; }
    int updates_refused() const { return refused; }

private:
    class System;

    void send();

    std::function<quintptr()> window;
    Sink sink;
    std::unique_ptr<System> system;
    State wanted_state = State::none;
    double wanted_progress = 0;
    State shown_state = State::none;
    int sent = 0;
    int refused = 0;
    UpdatePacer pacer;
};
