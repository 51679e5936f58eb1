// SPDX-License-Identifier: GPL-3.0-or-later
// Holds a file open as a media player on Windows does, without letting others delete
// or rename it, until a second file appears:
//
//   hold_open.exe FILE RELEASE
//
// Prints "holding" on standard output once the file is open; exits 0 when RELEASE
// exists (the file is closed then), 2 when FILE cannot be opened. Windows only.

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

int main()
{
    int count = 0;
    wchar_t **args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 3)
        return 1;
    // Shared for reading and writing, but not for deleting: a move over it is refused.
    const HANDLE file = CreateFileW(args[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    std::printf("holding\n");
    std::fflush(stdout);
    while (GetFileAttributesW(args[2]) == INVALID_FILE_ATTRIBUTES)
        Sleep(50);
    CloseHandle(file);
    LocalFree(args);
    return 0;
}
