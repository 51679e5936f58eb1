// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The full path of the program `name` ("ffmpeg") that the application runs, or an
// empty string when there is none. On Windows a program in the application's own
// folder (name.exe beside tarnwhistle.exe) comes first, as Windows users keep tools
// beside the program that uses them, then the executable search path (PATH); elsewhere
// only the search path. Looked up afresh at every call.
QString find_program(const QString &name);

// The folder a program for find_program() may be put in besides those on PATH, in the
// system's own notation; empty where there is none (outside Windows).
QString program_folder();
