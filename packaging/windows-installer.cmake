# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Windows installer from the zip's folder (run by the windows_installer target):
# writes FILES, the list of that folder's files as two NSIS macros, and runs makensis on
# SCRIPT (packaging/windows-installer.nsi) with it.
#
#   cmake -D MAKENSIS=... -D SCRIPT=... -D FOLDER=... -D FILES=... -D VERSION=...
#         -D PUBLISHER=... -D ICON=... -D INSTALLER=... -P windows-installer.cmake
#
# INSTALL_FILES installs each file into the same place under $INSTDIR; REMOVE_FILES
# deletes each and then removes each folder, deepest first, where it is left empty.
cmake_minimum_required(VERSION 3.19)

foreach(var MAKENSIS SCRIPT FOLDER FILES VERSION PUBLISHER ICON INSTALLER)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "windows-installer.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${MAKENSIS}")
  message(FATAL_ERROR "windows-installer.cmake: makensis was not found (Debian: nsis)")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/*")
list(SORT files)
if(NOT "tarnwhistle.exe" IN_LIST files)
  message(FATAL_ERROR "windows-installer.cmake: ${FOLDER} holds no tarnwhistle.exe")
endif()
if("uninstall.exe" IN_LIST files)
  message(FATAL_ERROR "windows-installer.cmake: ${FOLDER} holds an uninstall.exe of its own")
endif()

# In NSIS strings $ and " are special: the folder's names must not hold them.
set(install "!macro INSTALL_FILES\n")
set(remove "!macro REMOVE_FILES\n")
# Every folder below $INSTDIR that holds a file, with the folders above it.
set(folders)
foreach(file IN LISTS files)
  if("${FOLDER}/${file}" MATCHES "[\"$`\\\\]")
    message(FATAL_ERROR "windows-installer.cmake: the name ${FOLDER}/${file} cannot be written in NSIS")
  endif()
  get_filename_component(dir "${file}" DIRECTORY)
  while(NOT dir STREQUAL "")
    list(APPEND folders "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)
# The files folder by folder, $INSTDIR's own first.
foreach(dir "" ${folders})
  set(windows_dir "")
  if(NOT dir STREQUAL "")
    string(REPLACE "/" "\\" windows_dir "\\${dir}")
  endif()
  set(dir_written OFF)
  foreach(file IN LISTS files)
    get_filename_component(file_dir "${file}" DIRECTORY)
    if(NOT file_dir STREQUAL dir)
      continue()
    endif()
    if(NOT dir_written)
      string(APPEND install "  SetOutPath \"$INSTDIR${windows_dir}\"\n")
      set(dir_written ON)
    endif()
    string(REPLACE "/" "\\" windows_file "${file}")
    string(APPEND install "  File \"${FOLDER}/${file}\"\n")
    string(APPEND remove "  Delete \"$INSTDIR\\${windows_file}\"\n")
  endforeach()
endforeach()
# Deepest first: a folder's subfolders sort after it.
list(REVERSE folders)
foreach(dir IN LISTS folders)
  string(REPLACE "/" "\\" windows_dir "${dir}")
  string(APPEND remove "  RMDir \"$INSTDIR\\${windows_dir}\"\n")
endforeach()
string(APPEND install "!macroend\n")
string(APPEND remove "!macroend\n")
file(WRITE "${FILES}" "; Written by packaging/windows-installer.cmake from ${FOLDER}\n${install}${remove}")

get_filename_component(installer_dir "${INSTALLER}" DIRECTORY)
file(MAKE_DIRECTORY "${installer_dir}")
file(REMOVE "${INSTALLER}")
execute_process(
  COMMAND "${MAKENSIS}" -V2 -WX -NOCD
    "-DVERSION=${VERSION}" "-DPUBLISHER=${PUBLISHER}" "-DFOLDER=${FOLDER}" "-DFILES=${FILES}"
    "-DICON=${ICON}" "-DOUTFILE=${INSTALLER}" "${SCRIPT}"
  RESULT_VARIABLE makensis_result)
if(NOT makensis_result EQUAL 0 OR NOT EXISTS "${INSTALLER}")
  message(FATAL_ERROR "windows-installer.cmake: makensis failed on ${SCRIPT}")
endif()
file(SIZE "${INSTALLER}" size)
math(EXPR size_kib "${size} / 1024")
message(STATUS "${INSTALLER}: ${size_kib} KiB")
