# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build: the MinGW runtime and Qt's DLLs and the tests under Wine when
# cross-compiling. The zip and the installer are made in cmake/WindowsPackages.cmake.
#
# Included from the top-level CMakeLists.txt before the targets, so that the tests
# pick up the Wine emulator set here.

# Qt's prefix, its DLLs and plugins.
get_filename_component(TARNWHISTLE_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
set(TARNWHISTLE_QT_BIN "${TARNWHISTLE_QT_PREFIX}/bin")
set(TARNWHISTLE_QT_PLUGINS "${TARNWHISTLE_QT_PREFIX}/plugins")

# The program's icon (packaging/render-icons.sh makes it from the PNG sizes), in the
# executable for Explorer, the Start menu and "Installed apps", and the installer's.
set(TARNWHISTLE_ICON "${PROJECT_SOURCE_DIR}/packaging/icons/tarnwhistle.ico")
# The publisher that the executable's version information and the installer name: the
# copyright holder of the licence file.
file(STRINGS "${PROJECT_SOURCE_DIR}/packaging/copyright" _copyright LIMIT_COUNT 1
  REGEX "^Copyright: ")
string(REGEX REPLACE "^Copyright: [0-9, -]* " "" TARNWHISTLE_PUBLISHER "${_copyright}")
if(TARNWHISTLE_PUBLISHER STREQUAL "")
  message(FATAL_ERROR "packaging/copyright names no copyright holder")
endif()

# The C++ runtime DLLs that MinGW's programs load: the compiler knows where its own are.
set(TARNWHISTLE_RUNTIME_DLLS)
if(MINGW)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE _dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_dll}" OR NOT EXISTS "${_dll}")
      message(FATAL_ERROR "The MinGW runtime ${dll} was not found (${CMAKE_CXX_COMPILER} -print-file-name)")
    endif()
    get_filename_component(_dll "${_dll}" REALPATH)
    list(APPEND TARNWHISTLE_RUNTIME_DLLS "${_dll}")
  endforeach()
endif()

# Tests under Wine: ctest runs each test program through tests/wine/run-test.sh, in a
# Wine prefix of the build tree that the wine_prefix fixture sets up first and ends last.
if(CMAKE_CROSSCOMPILING)
  find_program(TARNWHISTLE_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(TARNWHISTLE_WINE64 NAMES wine64)
  find_program(TARNWHISTLE_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(TARNWHISTLE_WINESERVER NAMES wineserver)
  if(TARNWHISTLE_WINE64 AND TARNWHISTLE_WINESERVER)
    set(TARNWHISTLE_WINE_TESTS ON)
    set(_dll_dirs "${TARNWHISTLE_QT_BIN}")
    foreach(_dll IN LISTS TARNWHISTLE_RUNTIME_DLLS)
      get_filename_component(_dir "${_dll}" DIRECTORY)
      list(APPEND _dll_dirs "${_dir}")
    endforeach()
    list(REMOVE_DUPLICATES _dll_dirs)
    list(JOIN _dll_dirs ":" _dll_dirs)
    set(TARNWHISTLE_WINE_FFMPEG_DIR "${PROJECT_BINARY_DIR}/tests/support/wine-ffmpeg")
    # A real FFmpeg for Windows for the tests that need one (scripts/fetch-windows-ffmpeg.sh
    # prints such a folder); without it those tests run on Linux only. Never in the zip.
    set(TARNWHISTLE_WINDOWS_FFMPEG "" CACHE PATH
      "A folder holding ffmpeg.exe and ffprobe.exe for the real-FFmpeg tests under Wine")
    if(TARNWHISTLE_WINDOWS_FFMPEG)
      foreach(_program ffmpeg.exe ffprobe.exe)
        if(NOT EXISTS "${TARNWHISTLE_WINDOWS_FFMPEG}/${_program}")
          message(FATAL_ERROR "TARNWHISTLE_WINDOWS_FFMPEG: no ${_program} in ${TARNWHISTLE_WINDOWS_FFMPEG}")
        endif()
      endforeach()
      message(STATUS "Real-FFmpeg tests under Wine with ${TARNWHISTLE_WINDOWS_FFMPEG}")
    else()
      message(STATUS "TARNWHISTLE_WINDOWS_FFMPEG not set: the real-FFmpeg tests run on Linux only")
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env
      "TARNWHISTLE_WINE64=${TARNWHISTLE_WINE64}"
      "TARNWHISTLE_WINESERVER=${TARNWHISTLE_WINESERVER}"
      "TARNWHISTLE_WINE_DLL_DIRS=${_dll_dirs}"
      "TARNWHISTLE_WINE_FFMPEG_DIR=${TARNWHISTLE_WINE_FFMPEG_DIR}"
      "WINEPREFIX=${PROJECT_BINARY_DIR}/wine-prefix"
      bash ${PROJECT_SOURCE_DIR}/tests/wine/run-test.sh)
    add_test(NAME wine_prefix_setup COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --setup)
    add_test(NAME wine_prefix_cleanup COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --cleanup)
    set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
    set_tests_properties(wine_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 60)
  else()
    message(STATUS "wine64 not found: the Windows tests are built but not run")
  endif()
endif()
