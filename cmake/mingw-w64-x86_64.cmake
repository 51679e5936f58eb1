# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers
# (g++-mingw-w64-x86-64-posix: the POSIX thread model, which std::thread needs).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DCMAKE_PREFIX_PATH=<Qt for MinGW, from scripts/build-qt-mingw.sh>
#
# Programs (moc, uic, rcc) come from the build machine; libraries and headers only
# from the MinGW sysroot and the prefixes named in CMAKE_PREFIX_PATH.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARNWHISTLE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARNWHISTLE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARNWHISTLE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARNWHISTLE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TARNWHISTLE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Config packages (Qt's) are looked up in CMAKE_PREFIX_PATH as given, not below the
# sysroot; libraries and headers still come only from the target's folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

