# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the Windows folder and zips it (run by the windows_zip target):
#
#   <name>/tarnwhistle.exe, splash.png, Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll,
#          the MinGW runtime DLLs, platforms/qwindows.dll, styles/qwindowsvistastyle.dll,
#          LICENSE.txt and licenses/ (Qt's), and translations/ with the program's
#          tarnwhistle_<language>.qm and Qt's qtbase_<language>.qm
#
# Windows loads the DLLs from the program's folder, Qt finds its plugins in the
# platforms/ and styles/ folders beside the program and the splash screen finds its
# picture there too, so the folder runs wherever it is unpacked. The program looks for
# its translations, and Qt's, in the translations/ folder beside it.

foreach(var FOLDER ZIP PROGRAM SPLASH LICENSE QT_BIN QT_PLUGINS RUNTIME_DLLS)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "windows-zip.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}/platforms" "${FOLDER}/styles")

set(files "${PROGRAM}" "${SPLASH}" ${RUNTIME_DLLS})
foreach(module Core Gui Widgets)
  list(APPEND files "${QT_BIN}/Qt6${module}.dll")
endforeach()
foreach(file IN LISTS files)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "windows-zip.cmake: ${file} is missing")
  endif()
endforeach()
file(COPY ${files} DESTINATION "${FOLDER}")
foreach(plugin platforms/qwindows.dll styles/qwindowsvistastyle.dll)
  if(NOT EXISTS "${QT_PLUGINS}/${plugin}")
    message(FATAL_ERROR "windows-zip.cmake: the Qt plugin ${QT_PLUGINS}/${plugin} is missing")
  endif()
  get_filename_component(dir "${plugin}" DIRECTORY)
  file(COPY "${QT_PLUGINS}/${plugin}" DESTINATION "${FOLDER}/${dir}")
endforeach()

set(translations)
foreach(file IN LISTS TRANSLATIONS)
  if(file STREQUAL "")
    continue()
  endif()
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "windows-zip.cmake: the translation ${file} is missing")
  endif()
  list(APPEND translations "${file}")
endforeach()
if(translations)
  file(COPY ${translations} DESTINATION "${FOLDER}/translations")
endif()

# Windows users open .txt files with a double click.
configure_file("${LICENSE}" "${FOLDER}/LICENSE.txt" COPYONLY)
if(QT_LICENSES AND EXISTS "${QT_LICENSES}")
  file(COPY "${QT_LICENSES}/" DESTINATION "${FOLDER}/licenses")
endif()

# No debugging information or symbol tables in what users download (Debian's MinGW
# runtime DLLs carry both).
if(STRIP)
  file(GLOB_RECURSE binaries "${FOLDER}/*.dll" "${FOLDER}/*.exe")
  foreach(binary IN LISTS binaries)
    execute_process(COMMAND "${STRIP}" --strip-unneeded "${binary}" RESULT_VARIABLE strip_result)
    if(NOT strip_result EQUAL 0)
      message(FATAL_ERROR "windows-zip.cmake: ${STRIP} failed on ${binary}")
    endif()
  endforeach()
endif()

get_filename_component(parent "${FOLDER}" DIRECTORY)
get_filename_component(name "${FOLDER}" NAME)
file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip "${name}"
  WORKING_DIRECTORY "${parent}" RESULT_VARIABLE zip_result)
if(NOT zip_result EQUAL 0)
  message(FATAL_ERROR "windows-zip.cmake: zipping ${FOLDER} failed")
endif()
file(SIZE "${ZIP}" size)
math(EXPR size_kib "${size} / 1024")
message(STATUS "${ZIP}: ${size_kib} KiB")
