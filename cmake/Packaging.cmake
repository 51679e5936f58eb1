# SPDX-License-Identifier: GPL-3.0-or-later
# Install layout, desktop integration and the Debian package.
#
#   cmake --install <build> --prefix <dir>   lays the application out under <dir>
#   cpack -G DEB  (in the build directory)    builds tarnwhistle_<version>_<arch>.deb
#
# Only the program goes to bin/; the static libraries stay in the build tree.
# Everything else is data under share/.

include(GNUInstallDirs)

set(TARNWHISTLE_APP_ID org.brackenmoor.Tarnwhistle)
set(TARNWHISTLE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tarnwhistle)
# GNUInstallDirs would name it after the project, share/doc/Tarnwhistle; Debian wants the
# package's name.
set(TARNWHISTLE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tarnwhistle)
set(_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

# The splash screen looks for splash.png beside the program and then in
# <program dir>/../share/tarnwhistle, so the data folder must sit there relative to bin/.
file(RELATIVE_PATH _splash_from_bin
  /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${TARNWHISTLE_DATA_DIR})
if(NOT _splash_from_bin STREQUAL "../share/tarnwhistle")
  message(WARNING
    "CMAKE_INSTALL_BINDIR (${CMAKE_INSTALL_BINDIR}) and CMAKE_INSTALL_DATADIR "
    "(${CMAKE_INSTALL_DATADIR}) put splash.png at ${_splash_from_bin} from the program; "
    "the installed application looks for it at ../share/tarnwhistle and will draw its "
    "built-in splash picture instead.")
endif()

# A GUI program on Windows: no console window of its own opens beside the main window.
set_target_properties(tarnwhistle PROPERTIES WIN32_EXECUTABLE ON)

install(TARGETS tarnwhistle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/resources/splash.png
  DESTINATION ${TARNWHISTLE_DATA_DIR})
# The window's translations, where the program looks for them from bin/:
# ../share/tarnwhistle/translations.
if(TARNWHISTLE_QM_FILES)
  install(FILES ${TARNWHISTLE_QM_FILES} DESTINATION ${TARNWHISTLE_DATA_DIR}/translations)
endif()

# Desktop integration for freedesktop.org desktops (GNOME, KDE, ...): the menu entry,
# the icon theme's icons and the AppStream metainfo that software centres read.
if(UNIX AND NOT APPLE)
  set(TARNWHISTLE_FREEDESKTOP ON)
else()
  set(TARNWHISTLE_FREEDESKTOP OFF)
endif()

if(TARNWHISTLE_FREEDESKTOP)
  install(FILES ${_packaging_dir}/${TARNWHISTLE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The release's version and date come from CMakeLists.txt.
  configure_file(${_packaging_dir}/${TARNWHISTLE_APP_ID}.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/packaging/${TARNWHISTLE_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${TARNWHISTLE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${_packaging_dir}/icons/${TARNWHISTLE_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The PNG sizes are rendered from the SVG by packaging/render-icons.sh and committed.
  foreach(_size 16 22 24 32 48 64 128 256 512)
    install(FILES ${_packaging_dir}/icons/${_size}x${_size}/${TARNWHISTLE_APP_ID}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
  endforeach()
endif()

# The licence. The Debian package carries it as a machine-readable copyright file that
# points at the GPL-3 text every Debian system has in /usr/share/common-licenses; elsewhere
# the full text goes along.
if(TARNWHISTLE_FREEDESKTOP)
  install(FILES ${_packaging_dir}/copyright DESTINATION ${TARNWHISTLE_DOC_DIR})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${TARNWHISTLE_DOC_DIR}
    RENAME LICENSE.txt)
endif()

string(REPLACE ";" "," _built_languages "${TARNWHISTLE_BUILT_LANGUAGES}")
# The installed tree holds exactly the program and its data, and the program finds its
# splash picture from bin/.
add_test(NAME packaging_install_layout
  COMMAND ${CMAKE_COMMAND}
    -D BUILD_DIR=${PROJECT_BINARY_DIR}
    -D PREFIX=${PROJECT_BINARY_DIR}/packaging-install-check
    -D CONFIG=$<CONFIG>
    -D APP_ID=${TARNWHISTLE_APP_ID}
    -D BINDIR=${CMAKE_INSTALL_BINDIR}
    -D DATADIR=${CMAKE_INSTALL_DATADIR}
    -D VERSION=${PROJECT_VERSION}
    -D EXE_SUFFIX=${CMAKE_EXECUTABLE_SUFFIX}
    -D FREEDESKTOP=${TARNWHISTLE_FREEDESKTOP}
    -D LANGUAGES=${_built_languages}
    -P ${_packaging_dir}/check-install.cmake)
set_tests_properties(packaging_install_layout PROPERTIES TIMEOUT 120)

# Debian package (elsewhere, cpack makes a plain ZIP of the installed tree).
if(TARNWHISTLE_FREEDESKTOP)
  set(CPACK_GENERATOR DEB)
else()
  set(CPACK_GENERATOR ZIP)
endif()
set(CPACK_PACKAGE_NAME tarnwhistle)
set(CPACK_PACKAGE_VENDOR Brackenmoor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Debian requires a maintainer. This project has no mail address or web site to give, so
# the default says only that the package is an unofficial build; whoever builds and ships
# the package names themselves here, e.g.
#   -DTARNWHISTLE_PACKAGE_MAINTAINER="Jane Doe <jane@example.net>"
set(TARNWHISTLE_PACKAGE_MAINTAINER "Tarnwhistle packager (unofficial build)" CACHE STRING
  "Maintainer field of the Debian package: name and, in angle brackets, mail address")
set(CPACK_PACKAGE_CONTACT "${TARNWHISTLE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch audio and video converter using FFmpeg")
# Debian wants the long description in lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tarnwhistle converts batches of audio and video files into another"
  "container format with chosen audio and video settings. It runs the ffmpeg"
  "command-line tool once per file on a background thread, one file after"
  "another, and shows progress, a log of every file and the outcome in its"
  "window. A batch can be paused, resumed and cancelled. A slow file runs as"
  "long as it needs: only an FFmpeg that has made no progress for an hour is"
  "stopped. The time left is estimated from the recent pace, blended with the"
  "whole file's.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt and C++ runtime libraries come from dpkg-shlibdeps (package dpkg-dev). Qt
# finds its window-system plugins in qt6-qpa-plugins, which libqt6gui6 only recommends,
# and every conversion runs the ffmpeg program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, qt6-qpa-plugins")
# Qt's own translations: the file dialogs and the message boxes' buttons in the
# language of the window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)
