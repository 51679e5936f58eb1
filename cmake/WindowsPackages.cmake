# SPDX-License-Identifier: GPL-3.0-or-later
# What a Windows user downloads: the zip, unpacked and run as it is, and the installer
# made from the same folder.
#
#   cmake --build <build> --target windows_zip         <build>/Tarnwhistle-<version>-windows-x86_64.zip
#   cmake --build <build> --target windows_installer   <build>/Tarnwhistle-<version>-windows-x86_64-setup.exe
#
# Included from the top-level CMakeLists.txt after the targets and the translations.
# The installer needs makensis (Debian: nsis).

# Qt's own texts (the standard dialogs' buttons) for each language the program speaks:
# the .qm files are the same on every system, so the build machine's serve
# (Debian: qt6-translations-l10n).
set(TARNWHISTLE_QT_TRANSLATIONS)
if(TARNWHISTLE_BUILT_LANGUAGES)
  find_path(TARNWHISTLE_QT_TRANSLATIONS_DIR qtbase_de.qm
    PATHS /usr/share/qt6/translations "${QT_HOST_PATH}/share/qt6/translations"
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "A folder holding Qt's own translations, qtbase_<language>.qm")
  foreach(_language IN LISTS TARNWHISTLE_BUILT_LANGUAGES)
    set(_qm "${TARNWHISTLE_QT_TRANSLATIONS_DIR}/qtbase_${_language}.qm")
    if(NOT TARNWHISTLE_QT_TRANSLATIONS_DIR OR NOT EXISTS "${_qm}")
      message(FATAL_ERROR "Qt's translation qtbase_${_language}.qm was not found "
        "(Debian: qt6-translations-l10n; or set TARNWHISTLE_QT_TRANSLATIONS_DIR)")
    endif()
    list(APPEND TARNWHISTLE_QT_TRANSLATIONS "${_qm}")
  endforeach()
endif()

# The zip: the program, its picture, Qt's DLLs and the two plugins it needs (the
# Windows platform and the Windows style), the MinGW runtime, the translations and the
# licences, in one folder that runs as it is unpacked.
set(TARNWHISTLE_ZIP_NAME "Tarnwhistle-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR}")
set(TARNWHISTLE_ZIP_FOLDER "${PROJECT_BINARY_DIR}/windows-zip/${TARNWHISTLE_ZIP_NAME}")
set(TARNWHISTLE_ZIP "${PROJECT_BINARY_DIR}/${TARNWHISTLE_ZIP_NAME}.zip")
set(_translation_targets)
if(TARGET tarnwhistle_lrelease)
  set(_translation_targets tarnwhistle_lrelease)
endif()
add_custom_command(OUTPUT "${TARNWHISTLE_ZIP}"
  COMMAND ${CMAKE_COMMAND}
    -D "FOLDER=${TARNWHISTLE_ZIP_FOLDER}"
    -D "ZIP=${TARNWHISTLE_ZIP}"
    -D "PROGRAM=$<TARGET_FILE:tarnwhistle>"
    -D "SPLASH=${PROJECT_SOURCE_DIR}/resources/splash.png"
    -D "LICENSE=${PROJECT_SOURCE_DIR}/LICENSE"
    -D "QT_BIN=${TARNWHISTLE_QT_BIN}"
    -D "QT_PLUGINS=${TARNWHISTLE_QT_PLUGINS}"
    -D "QT_LICENSES=${TARNWHISTLE_QT_PREFIX}/licenses"
    -D "RUNTIME_DLLS=${TARNWHISTLE_RUNTIME_DLLS}"
    -D "TRANSLATIONS=${TARNWHISTLE_QM_FILES};${TARNWHISTLE_QT_TRANSLATIONS}"
    -D "STRIP=${CMAKE_STRIP}"
    -P ${PROJECT_SOURCE_DIR}/packaging/windows-zip.cmake
  DEPENDS tarnwhistle ${_translation_targets} ${TARNWHISTLE_QM_FILES} ${TARNWHISTLE_QT_TRANSLATIONS}
    ${PROJECT_SOURCE_DIR}/packaging/windows-zip.cmake ${PROJECT_SOURCE_DIR}/resources/splash.png
  COMMENT "Making ${TARNWHISTLE_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(windows_zip DEPENDS "${TARNWHISTLE_ZIP}")

# The installer, from the zip's folder.
find_program(TARNWHISTLE_MAKENSIS makensis DOC "NSIS's compiler, for the Windows installer")
set(TARNWHISTLE_INSTALLER "${PROJECT_BINARY_DIR}/${TARNWHISTLE_ZIP_NAME}-setup.exe")
add_custom_command(OUTPUT "${TARNWHISTLE_INSTALLER}"
  COMMAND ${CMAKE_COMMAND}
    -D "MAKENSIS=${TARNWHISTLE_MAKENSIS}"
    -D "SCRIPT=${PROJECT_SOURCE_DIR}/packaging/windows-installer.nsi"
    -D "FOLDER=${TARNWHISTLE_ZIP_FOLDER}"
    -D "FILES=${PROJECT_BINARY_DIR}/windows-installer/files.nsh"
    -D "VERSION=${PROJECT_VERSION}"
    -D "PUBLISHER=${TARNWHISTLE_PUBLISHER}"
    -D "ICON=${TARNWHISTLE_ICON}"
    -D "INSTALLER=${TARNWHISTLE_INSTALLER}"
    -P ${PROJECT_SOURCE_DIR}/packaging/windows-installer.cmake
  DEPENDS "${TARNWHISTLE_ZIP}" "${TARNWHISTLE_ICON}"
    ${PROJECT_SOURCE_DIR}/packaging/windows-installer.nsi ${PROJECT_SOURCE_DIR}/packaging/windows-installer.cmake
  COMMENT "Making ${TARNWHISTLE_ZIP_NAME}-setup.exe"
  VERBATIM)
add_custom_target(windows_installer DEPENDS "${TARNWHISTLE_INSTALLER}")
