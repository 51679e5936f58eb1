// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QProcess;

// What the system is asked to do to an FFmpeg child beyond what QProcess does: one
// source file per platform (child_control_posix.cpp, child_control_win.cpp), chosen
// by the build. Every call is made on the thread the child's QProcess lives in.
namespace child_control {

// Sets up how the child is started, before QProcess::start(): on Windows without a
// console window; on Linux ended by the kernel when the application dies.
void prepare_start(QProcess &process);

// Ties a started child's life to the application's where the system needs to be told
// after the start (on Windows: a job object that ends with the application).
void tie_to_application(const QProcess &process);

// Stops a running child where it is (`stop`), or lets a stopped one go on from there.
// False when the system refuses. Only for a child not yet reaped, so that its process
// id is still its own.
bool stop(const QProcess &process, bool stop);

// Whether stop() can work on this system.
bool can_stop();

} // namespace child_control
