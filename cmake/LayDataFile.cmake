# Lays what the build made into a program's data folder without ever
# replacing what the program or its user changed there:
#   cmake -DSOURCE=<file or folder> -DFOLDER=<data folder> [-DALWAYS=ON]
#         [-DCONTENT=<program>] [-DONLY_MISSING=<names>]
#         [-DLEGACY_STAMP=<file>] -P LayDataFile.cmake
# A SOURCE folder lays every file in it.
#
# A file missing from the data folder (names compared without regard to
# case, as the programs look for them) is copied there. A file present is
# replaced only while it is still what a build laid: the SHA-256 of what was
# laid is kept beside it in ".<name>.laid", in the data folder itself, so
# that the rule holds whatever happens to the build folder. A file changed
# since (the catalogue of declarations, a table a restore brought back), one
# with the journal of an unfinished write beside it, or one that no build
# laid is kept as it is, and a message says so when the build has made a new
# one since. ALWAYS replaces a file that differs in any case: for files the
# program only ever copies (the declaration template).
#
# CONTENT names a program that prints a digest of what a file holds rather
# than of its bytes (for the tables: their structure and rows in key order).
# The record then keeps that digest too, on its second line, and a file
# whose bytes changed while what it holds did not (the program rebuilt its
# indexes, compacted it) still counts as laid by a build. A file the program
# fails to read counts as changed.
#
# ONLY_MISSING names files laid only where missing, never over one present:
# files that hold the user's own data from the first start on.
#
# LEGACY_STAMP names the stamp an earlier build kept in its build folder for
# this one file: a target that still matches it counts as laid by a build.
#
# Every copy goes to a temporary name beside the target and is renamed over
# it, so a target is never half written.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE OR NOT FOLDER)
  message(FATAL_ERROR "usage: cmake -DSOURCE=<file or folder> -DFOLDER=<data folder> -P LayDataFile.cmake")
endif()

# What a file holds, by the CONTENT program; empty when it cannot tell.
function(lay_content file result)
  set(digest "")
  if(CONTENT)
    # The program may be a sanitizer build: its leak report is not ours.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "ASAN_OPTIONS=detect_leaks=0" "${CONTENT}" "${file}"
                    OUTPUT_VARIABLE digest ERROR_VARIABLE errors RESULT_VARIABLE status
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR NOT digest MATCHES "^[0-9a-f]+$")
      set(digest "")
    endif()
  endif()
  set(${result} "${digest}" PARENT_SCOPE)
endfunction()

function(lay_record stamp built source)
  set(record "${built}")
  if(CONTENT)
    lay_content("${source}" content)
    string(APPEND record "\n${content}")
  endif()
  file(WRITE "${stamp}" "${record}")
endfunction()

if(IS_DIRECTORY "${SOURCE}")
  file(GLOB sources LIST_DIRECTORIES false "${SOURCE}/*")
else()
  set(sources "${SOURCE}")
endif()
string(TOLOWER "${ONLY_MISSING}" only_missing)
file(MAKE_DIRECTORY "${FOLDER}")
file(GLOB present LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/*")

foreach(source IN LISTS sources)
  get_filename_component(name "${source}" NAME)
  string(TOLOWER "${name}" wanted)
  foreach(candidate IN LISTS present)
    string(TOLOWER "${candidate}" lower)
    if(lower STREQUAL wanted)
      set(name "${candidate}")
      break()
    endif()
  endforeach()
  set(target "${FOLDER}/${name}")
  set(stamp "${FOLDER}/.${name}.laid")
  file(SHA256 "${source}" built)

  if(EXISTS "${target}")
    if(wanted IN_LIST only_missing)
      continue()
    endif()
    file(SHA256 "${target}" current)
    if(current STREQUAL built)
      if(NOT EXISTS "${stamp}")
        lay_record("${stamp}" "${built}" "${source}")
      endif()
      continue()
    endif()
    if(NOT ALWAYS)
      set(laid "")
      set(laid_content "")
      if(EXISTS "${stamp}")
        file(STRINGS "${stamp}" record)
        list(LENGTH record lines)
        if(lines GREATER 0)
          list(GET record 0 laid)
        endif()
        if(lines GREATER 1)
          list(GET record 1 laid_content)
        endif()
      elseif(LEGACY_STAMP AND EXISTS "${LEGACY_STAMP}")
        file(READ "${LEGACY_STAMP}" laid)
      endif()
      set(as_laid FALSE)
      if(EXISTS "${target}-journal" OR EXISTS "${target}-wal")
        # An unfinished write: what the file holds is not known yet.
      elseif(current STREQUAL laid)
        set(as_laid TRUE)
      elseif(NOT built STREQUAL laid AND NOT laid_content STREQUAL "")
        # Only worth reading when there is something new to lay.
        lay_content("${target}" current_content)
        if(current_content STREQUAL laid_content)
          set(as_laid TRUE)
        endif()
      endif()
      if(NOT as_laid)
        if(NOT built STREQUAL laid)
          message(STATUS "Kept ${target}: it changed since a build laid it, so it may hold the user's data; "
                         "remove it to receive the rebuilt one.")
        endif()
        continue()
      endif()
    endif()
  endif()

  set(temporary "${target}.copia~")
  file(COPY_FILE "${source}" "${temporary}")
  file(RENAME "${temporary}" "${target}")
  lay_record("${stamp}" "${built}" "${source}")
endforeach()
