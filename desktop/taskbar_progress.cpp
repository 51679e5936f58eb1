// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/taskbar_progress.h"

#include "desktop/launcher_entry.h"

#include <algorithm>
#include <cmath>

#if defined(Q_OS_WIN)
#include <windows.h>
#include <shobjidl.h>
#endif

// The system's taskbar: on Windows the shell's ITaskbarList3, made when the first
// update goes out; elsewhere nothing.
class TaskbarProgress::System
{
public:
#if defined(Q_OS_WIN)
    static constexpr bool present = true;

    ~System()
    {
        if (taskbar)
            taskbar->Release();
        if (com_started)
            CoUninitialize();
    }

    bool show(quintptr handle, State state, double progress)
    {
        if (!start())
            return false;
        const HWND window = reinterpret_cast<HWND>(handle);
        if (state == State::none)
            return SUCCEEDED(taskbar->SetProgressState(window, TBPF_NOPROGRESS));
        // Thousandths: finer than any taskbar button is wide.
        const ULONGLONG done = ULONGLONG(std::lround(progress * 1000));
        if (FAILED(taskbar->SetProgressValue(window, done, 1000)))
            return false;
        const TBPFLAG flag = state == State::paused ? TBPF_PAUSED : state == State::error ? TBPF_ERROR : TBPF_NORMAL;
        return SUCCEEDED(taskbar->SetProgressState(window, flag));
    }

private:
    bool start()
    {
        if (taskbar)
            return true;
        if (tried)
            return false;
        tried = true;
        // The toolkit has started COM on the UI thread already where it uses it; this
        // only pairs with that (or starts it where nothing has).
        const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        com_started = SUCCEEDED(started);
        ITaskbarList3 *made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                    reinterpret_cast<void **>(&made))))
            return false;
        if (FAILED(made->HrInit())) {
            made->Release();
            return false;
        }
        taskbar = made;
        return true;
    }

    ITaskbarList3 *taskbar = nullptr;
    bool tried = false;
    bool com_started = false;
#else
    static constexpr bool present = false;

    bool show(quintptr, State, double) { return false; }
#endif
};

TaskbarProgress::TaskbarProgress(QObject *parent)
    : QObject(parent), system(std::make_unique<System>()), pacer(LauncherEntry::min_interval_ms, [this] { send(); })
{
}

// The button goes with the window; nothing is sent on the way out.
TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::set_window(std::function<quintptr()> handle)
{
    window = std::move(handle);
}

void TaskbarProgress::set_sink(Sink replacement)
{
    sink = std::move(replacement);
}

void TaskbarProgress::show(double value, State state)
{
    wanted_progress = std::clamp(value, 0.0, 1.0);
    wanted_state = state;
    pacer.request();
}

void TaskbarProgress::flush()
{
    pacer.flush();
}

void TaskbarProgress::hide()
{
    pacer.flush();
    wanted_state = State::none;
    wanted_progress = 0;
    // Nothing to take off a button that shows nothing.
    if (shown_state == State::none)
        return;
    send();
    pacer.restart();
}

void TaskbarProgress::send()
{
    bool done = true;
    if (sink) {
        done = sink(wanted_state, wanted_progress);
    } else {
        if (!System::present)
            return;
        const quintptr handle = window ? window() : 0;
        // No window yet: nothing to show the bar on.
        if (!handle)
            return;
        done = system->show(handle, wanted_state, wanted_progress);
    }
    ++sent;
    if (!done)
        ++refused;
    shown_state = wanted_state;
}
