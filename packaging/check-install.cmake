# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree into an empty PREFIX and checks what lands there:
# exactly the program in BINDIR and its data under DATADIR, nothing else (no static
# libraries, no headers), icons of the sizes their folders name, and splash.png where
# the program looks for it: <program dir>/../share/tarnwhistle, the licence, and no false
# address in any installed file (check-metadata.cmake).
#
#   cmake -D BUILD_DIR=... -D PREFIX=... -D CONFIG=... -D APP_ID=... -D VERSION=...
#         -D BINDIR=bin -D DATADIR=share [-D EXE_SUFFIX=.exe] [-D FREEDESKTOP=ON]
#         [-D LANGUAGES=de,fr,es] -P check-install.cmake
# FREEDESKTOP: the desktop entry, icons, metainfo and the Debian copyright file are
# installed; otherwise the licence text goes along as LICENSE.txt. LANGUAGES: the
# translations built, installed as share/tarnwhistle/translations/tarnwhistle_<language>.qm.

include("${CMAKE_CURRENT_LIST_DIR}/check-metadata.cmake")

foreach(var BUILD_DIR PREFIX APP_ID VERSION BINDIR DATADIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "check-install.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
set(config_args)
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${config_args}
  RESULT_VARIABLE install_result
  OUTPUT_VARIABLE install_output
  ERROR_VARIABLE install_output)
if(NOT install_result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${install_result}):\n${install_output}")
endif()

set(icon_sizes 16 22 24 32 48 64 128 256 512)
set(expected
  "${BINDIR}/tarnwhistle${EXE_SUFFIX}"
  "${DATADIR}/tarnwhistle/splash.png")
if(FREEDESKTOP)
  list(APPEND expected
    "${DATADIR}/applications/${APP_ID}.desktop"
    "${DATADIR}/metainfo/${APP_ID}.metainfo.xml"
    "${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg"
    "${DATADIR}/doc/tarnwhistle/copyright")
  foreach(size IN LISTS icon_sizes)
    list(APPEND expected "${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  endforeach()
else()
  list(APPEND expected "${DATADIR}/doc/tarnwhistle/LICENSE.txt")
endif()
string(REPLACE "," ";" LANGUAGES "${LANGUAGES}")
foreach(language IN LISTS LANGUAGES)
  list(APPEND expected "${DATADIR}/tarnwhistle/translations/tarnwhistle_${language}.qm")
endforeach()
list(SORT expected)

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)

set(problems)
set(missing ${expected})
if(installed)
  list(REMOVE_ITEM missing ${installed})
endif()
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${expected})
foreach(path IN LISTS missing)
  string(APPEND problems "  missing:    ${path}\n")
endforeach()
foreach(path IN LISTS unexpected)
  string(APPEND problems "  unexpected: ${path}\n")
endforeach()

# The lookup the program itself makes, from its own directory.
if(NOT EXISTS "${PREFIX}/${BINDIR}/../share/tarnwhistle/splash.png")
  string(APPEND problems "  splash.png is not at ${BINDIR}/../share/tarnwhistle/ from the program\n")
endif()

# PNG header: signature, then the IHDR chunk whose width and height are big-endian at 16..23.
foreach(size IN LISTS icon_sizes)
  set(icon "${PREFIX}/${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  if(NOT EXISTS "${icon}")
    continue()
  endif()
  file(READ "${icon}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    string(APPEND problems "  ${size}x${size} icon is not a ${size} by ${size} PNG (${width} by ${height})\n")
  endif()
endforeach()

# The desktop entry starts the installed program and names the installed icon.
set(desktop "${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop")
if(EXISTS "${desktop}")
  file(STRINGS "${desktop}" exec_lines REGEX "^Exec=")
  file(STRINGS "${desktop}" icon_lines REGEX "^Icon=")
  if(NOT exec_lines STREQUAL "Exec=tarnwhistle")
    string(APPEND problems "  desktop entry: expected Exec=tarnwhistle, found '${exec_lines}'\n")
  endif()
  if(NOT icon_lines STREQUAL "Icon=${APP_ID}")
    string(APPEND problems "  desktop entry: expected Icon=${APP_ID}, found '${icon_lines}'\n")
  endif()
endif()

set(installed_paths ${installed})
list(TRANSFORM installed_paths PREPEND "${PREFIX}/")
tarnwhistle_check_no_addresses("${installed_paths}" problems)
if(FREEDESKTOP)
  tarnwhistle_check_licence_files("${PREFIX}/${DATADIR}" "${APP_ID}" "${VERSION}" problems)
endif()

file(REMOVE_RECURSE "${PREFIX}")

if(problems)
  list(JOIN installed "\n  " installed_text)
  message(FATAL_ERROR "Install layout is wrong:\n${problems}Installed:\n  ${installed_text}")
endif()
message(STATUS "Install layout: ${PREFIX} held exactly the ${BINDIR}/ program and its data")
