// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QObject;

// Shows `file` in the desktop's file manager with the file selected, and returns at
// once. On the freedesktop.org systems it asks org.freedesktop.FileManager1 on the
// session bus to show the item (the desktops' convention); when there is no session
// bus or no file manager answers, `open_folder` is called with the file's folder (in
// the system's notation) to open it as a whole. On Windows Explorer is started with
// the file selected. `open_folder` runs on `context`'s thread, never once `context` is
// gone; `file` is absolute.
void show_in_folder(const QString &file, QObject *context, std::function<void(const QString &folder)> open_folder);
