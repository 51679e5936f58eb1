# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that what gets installed says only what is true and carries the licence:
# - tarnwhistle_check_no_addresses: no file names the brackenmoor.org domain (which this
#   project does not own) or any mail address;
# - tarnwhistle_check_licence_files: the machine-readable copyright file is in
#   <datadir>/doc/tarnwhistle, and the AppStream metainfo declares the project's licence
#   and, as its newest release, the version the build was made from.
# check-install.cmake includes this file; run on its own it checks an installed package:
#
#   cmake -D FILE_LIST=<file with one installed path a line> -D DATA_DIR=/usr/share
#         -D APP_ID=... -D VERSION=... -P check-metadata.cmake

cmake_minimum_required(VERSION 3.19)

# The made-up domain in any letter case, and mail addresses as they are written: local
# part, @, a domain with at least one dot.
set(_tarnwhistle_false_statement
  "[Bb][Rr][Aa][Cc][Kk][Ee][Nn][Mm][Oo][Oo][Rr]\\.[Oo][Rr][Gg]|[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z][A-Za-z]+")

# Appends a line to <problems_var> for every file of <files> (full paths) that holds a
# false address, in text or among the readable strings of a binary.
function(tarnwhistle_check_no_addresses files problems_var)
  set(problems "${${problems_var}}")
  foreach(path IN LISTS files)
    if(IS_DIRECTORY "${path}" OR NOT EXISTS "${path}")
      continue()
    endif()
    file(STRINGS "${path}" lines REGEX "${_tarnwhistle_false_statement}")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "${_tarnwhistle_false_statement}" hit "${line}")
      string(APPEND problems "  ${path} names '${hit}'\n")
    endforeach()
  endforeach()
  set(${problems_var} "${problems}" PARENT_SCOPE)
endfunction()

# Appends a line to <problems_var> for every licence statement missing under <data_dir>
# (the installed share/ folder) and for a metainfo whose newest release is not <version>.
function(tarnwhistle_check_licence_files data_dir app_id version problems_var)
  set(problems "${${problems_var}}")

  set(copyright "${data_dir}/doc/tarnwhistle/copyright")
  if(NOT EXISTS "${copyright}")
    string(APPEND problems "  no copyright file at ${copyright}\n")
  else()
    file(STRINGS "${copyright}" copyright_lines)
    list(GET copyright_lines 0 first_line)
    if(NOT first_line STREQUAL
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
      string(APPEND problems
        "  ${copyright} does not start with the machine-readable Format line: '${first_line}'\n")
    endif()
    foreach(required
        "Upstream-Name: Tarnwhistle"
        "Files: *"
        "Copyright: 2026 The Tarnwhistle developers"
        "License: GPL-3+"
        " version 3 can be found in /usr/share/common-licenses/GPL-3.")
      list(FIND copyright_lines "${required}" found)
      if(found EQUAL -1)
        string(APPEND problems "  ${copyright} lacks the line '${required}'\n")
      endif()
    endforeach()
  endif()

  set(metainfo "${data_dir}/metainfo/${app_id}.metainfo.xml")
  if(NOT EXISTS "${metainfo}")
    string(APPEND problems "  no metainfo at ${metainfo}\n")
  else()
    file(READ "${metainfo}" xml)
    foreach(required
        "<project_license>GPL-3.0-or-later</project_license>"
        "<metadata_license>CC0-1.0</metadata_license>")
      string(FIND "${xml}" "${required}" at)
      if(at EQUAL -1)
        string(APPEND problems "  ${metainfo} lacks ${required}\n")
      endif()
    endforeach()
    # The releases are listed newest first.
    string(REGEX MATCH "<release [^>]*version=\"([^\"]*)\"" release "${xml}")
    if(NOT CMAKE_MATCH_1 STREQUAL version)
      string(APPEND problems
        "  ${metainfo}: newest release is '${CMAKE_MATCH_1}', the build's version is '${version}'\n")
    endif()
  endif()
  set(${problems_var} "${problems}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(var FILE_LIST DATA_DIR APP_ID VERSION)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
      message(FATAL_ERROR "check-metadata.cmake: ${var} is not set")
    endif()
  endforeach()
  file(STRINGS "${FILE_LIST}" files)
  set(problems)
  tarnwhistle_check_no_addresses("${files}" problems)
  tarnwhistle_check_licence_files("${DATA_DIR}" "${APP_ID}" "${VERSION}" problems)
  if(problems)
    message(FATAL_ERROR "Installed metadata is wrong:\n${problems}")
  endif()
  list(LENGTH files count)
  message(STATUS "Installed metadata: licence in place, version ${VERSION}, "
    "no false address in any of the ${count} listed paths")
endif()
