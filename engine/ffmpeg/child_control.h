// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>

class QProcess;

// What the system is asked to do to a child (FFmpeg, ffprobe) beyond what QProcess
// does: one source file per platform (child_control_posix.cpp, child_control_win.cpp),
// chosen by the build. Every call is made on the thread the child's QProcess lives in.
namespace child_control {

// Starts `process`, its program and arguments set, as every child of the application
// is started (QProcess::start() with `mode`): on Windows without a console window and,
// once it runs, in a job object that ends with the application; on Linux ended by the
// kernel when the application dies. Whether it started is QProcess's to tell, as
// after QProcess::start().
void start(QProcess &process, QIODevice::OpenMode mode = QIODevice::ReadWrite);

// Stops a running child where it is (`stop`), or lets a stopped one go on from there.
// False when the system refuses. Only for a child not yet reaped, so that its process
// id is still its own.
bool stop(const QProcess &process, bool stop);

// The result message of a child that QProcess reports as crashed, from its exit code:
// the signal that ended it (POSIX), or the code it was ended with (Windows).
QString crash_message(int exit_code);

// Whether stop() can work on this system.
bool can_stop();

} // namespace child_control
