# Lays what the build made into a program's data folder without ever
# replacing what the program or its user changed there:
#   cmake -DSOURCE=<file or folder> -DFOLDER=<data folder> [-DALWAYS=ON]
#         [-DLEGACY_STAMP=<file>] -P LayDataFile.cmake
# A SOURCE folder lays every file in it.
#
# A file missing from the data folder (names compared without regard to
# case, as the programs look for them) is copied there. A file present is
# replaced only while it is still, byte for byte, what a build laid: the
# SHA-256 of what was laid is kept beside it in ".<name>.laid", in the data
# folder itself, so that the rule holds whatever happens to the build folder.
# A file changed since (the catalogue of declarations, a declaration table,
# a table a restore brought back), one with the journal of an unfinished
# write beside it, or one that no build laid is kept as it is, and a message
# says so when the build has made a new one since. ALWAYS replaces a file that
# differs in any case: for files the program only ever copies (the
# declaration template).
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

if(IS_DIRECTORY "${SOURCE}")
  file(GLOB sources LIST_DIRECTORIES false "${SOURCE}/*")
else()
  set(sources "${SOURCE}")
endif()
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
    file(SHA256 "${target}" current)
    if(current STREQUAL built)
      if(NOT EXISTS "${stamp}")
        file(WRITE "${stamp}" "${built}")
      endif()
      continue()
    endif()
    if(NOT ALWAYS)
      set(laid "")
      if(EXISTS "${stamp}")
        file(READ "${stamp}" laid)
      elseif(LEGACY_STAMP AND EXISTS "${LEGACY_STAMP}")
        file(READ "${LEGACY_STAMP}" laid)
      endif()
      if(NOT current STREQUAL laid OR EXISTS "${target}-journal" OR EXISTS "${target}-wal")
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
  file(WRITE "${stamp}" "${built}")
endforeach()
