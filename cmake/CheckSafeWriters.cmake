# Checks that no code of the programs and their libraries writes a file over
# what it holds: a file of the clerk is replaced only by platform::AtomicFile
# (platform/files/AtomicFile.h) or the helpers built on it (writeFileAtomically,
# copyFileAtomically), which write beside it and rename the whole file over
# it. Run as a test (cmake -DSOURCE_DIR=... -P CheckSafeWriters.cmake).
#
# A write over a file is any of: an open with O_TRUNC, creat(), an output
# file stream (std::ofstream, or a stream opened for output without input or
# appending), fopen/freopen with a "w" mode, a Qt file opened write-only
# without appending or with Truncate, a copy with overwrite_existing, a
# QPdfWriter or a QPrinter given a file name, a QSaveFile.
#
# Places allowed to do it, each with why ("path|what it matches|why"):
set(ALLOWED
  # Build-time tools: they write the build's own files, never a clerk's.
  "gdlumo/tables/DadosOficiais.cpp|ofstream|build tool: the shipped tables' data, made in the build folder"
  "gdlumo/tables/DadosOficiais.cpp|overwrite_existing|build tool: the shipped tables' data, made in the build folder"
  # The print dialog is shown the PDF file a job would go to; the file is
  # written by writePdf (platform/report/ReportOutput.cpp).
  "platform/report/PreviewWindow.cpp|setOutputFileName|the print dialog only shows the file name")

cmake_policy(SET CMP0007 NEW)  # empty lines count
set(FOLDERS vesk2010 gdlumo vesknet10 bolk32cb platform)

# What a statement does that writes over a file; empty when nothing.
function(write_over text out)
  set(what "")
  if(text MATCHES "O_TRUNC")
    set(what "O_TRUNC")
  elseif(text MATCHES "(^|[^A-Za-z_])creat[ ]*\\(")
    set(what "creat")
  elseif(text MATCHES "(^|[^A-Za-z_])ofstream" AND NOT text MATCHES "ios(_base)?::app")
    set(what "ofstream")
  elseif(text MATCHES "ios(_base)?::trunc")
    set(what "ios::trunc")
  elseif(text MATCHES "ios(_base)?::out" AND NOT text MATCHES "ios(_base)?::(in|app)")
    set(what "ios::out")
  elseif(text MATCHES "(fopen|fopen64|freopen)[ ]*\\([^\"]*\"w")
    set(what "fopen \"w\"")
  elseif(text MATCHES "Truncate")
    set(what "Truncate")
  elseif(text MATCHES "WriteOnly" AND NOT text MATCHES "Append")
    set(what "WriteOnly")
  elseif(text MATCHES "overwrite_existing")
    set(what "overwrite_existing")
  elseif(text MATCHES "QPdfWriter[^(]*\\([ ]*[^&) ]")
    set(what "QPdfWriter")
  elseif(text MATCHES "setOutputFileName[ ]*\\(")
    set(what "setOutputFileName")
  elseif(text MATCHES "QSaveFile")
    set(what "QSaveFile")
  endif()
  set(${out} "${what}" PARENT_SCOPE)
endfunction()

# Words without which a line cannot be a write over a file.
set(TRIGGERS "O_TRUNC|creat|ofstream|ios(_base)?::|open|Truncate|WriteOnly|overwrite_existing|QPdfWriter|setOutputFileName|QSaveFile")

set(globs "")
foreach(folder ${FOLDERS})
  list(APPEND globs "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" ${globs})
list(SORT files)

# A statement may run over several lines: a line that opens more
# parentheses than it closes is read with the following ones. Semicolons,
# brackets and backslashes of the code stand in for other characters while
# the text is a CMake list.
string(ASCII 1 SEMICOLON)
string(ASCII 2 OPEN_BRACKET)
string(ASCII 3 CLOSE_BRACKET)
string(ASCII 4 BACKSLASH)
set(faults "")
set(used "")
foreach(f ${files})
  if(f STREQUAL "platform/files/AtomicFile.cpp")
    continue()  # the writer itself
  endif()
  file(READ "${SOURCE_DIR}/${f}" content)
  if(NOT content MATCHES "${TRIGGERS}")
    continue()
  endif()
  string(REPLACE ";" "${SEMICOLON}" content "${content}")
  string(REPLACE "[" "${OPEN_BRACKET}" content "${content}")
  string(REPLACE "]" "${CLOSE_BRACKET}" content "${content}")
  string(REPLACE "\\" "${BACKSLASH}" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  list(LENGTH lines count)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "${TRIGGERS}")
      continue()
    endif()
    string(REGEX REPLACE "^[ ]*//.*" "" line "${line}")
    string(REGEX REPLACE "[ ]//[^\"]*$" "" line "${line}")
    if(line STREQUAL "" OR line MATCHES "^#include")
      continue()
    endif()
    set(text "${line}")
    string(REGEX REPLACE "[^(]" "" opened "${line}")
    string(REGEX REPLACE "[^)]" "" closed "${line}")
    string(LENGTH "${opened}" o)
    string(LENGTH "${closed}" c)
    set(next ${number})
    math(EXPR last "${number} + 5")
    while(o GREATER c AND next LESS count AND next LESS last)
      list(GET lines ${next} more)
      string(APPEND text " ${more}")
      string(REGEX REPLACE "[^(]" "" opened "${more}")
      string(REGEX REPLACE "[^)]" "" closed "${more}")
      string(LENGTH "${opened}" mo)
      string(LENGTH "${closed}" mc)
      math(EXPR o "${o} + ${mo}")
      math(EXPR c "${c} + ${mc}")
      math(EXPR next "${next} + 1")
    endwhile()
    write_over("${text}" what)
    if(what STREQUAL "")
      continue()
    endif()
    set(allowed FALSE)
    foreach(entry ${ALLOWED})
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 path)
      list(GET parts 1 kind)
      if(path STREQUAL f AND kind STREQUAL what)
        set(allowed TRUE)
        list(APPEND used "${path}|${kind}")
      endif()
    endforeach()
    if(NOT allowed)
      string(STRIP "${line}" shown)
      string(REPLACE "${SEMICOLON}" "\\;" shown "${shown}")
      string(REPLACE "${OPEN_BRACKET}" "[" shown "${shown}")
      string(REPLACE "${CLOSE_BRACKET}" "]" shown "${shown}")
      string(REPLACE "${BACKSLASH}" "\\\\" shown "${shown}")
      list(APPEND faults "${f}:${number}: ${what}: ${shown}")
    endif()
  endforeach()
endforeach()

# An allowance that no longer matches anything is taken out of the list.
foreach(entry ${ALLOWED})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 path)
  list(GET parts 1 kind)
  list(FIND used "${path}|${kind}" found)
  if(found EQUAL -1)
    list(APPEND faults "cmake/CheckSafeWriters.cmake: ${path} no longer does ${kind}: take it out of ALLOWED")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Files written over in place instead of through platform::AtomicFile:\n  ${text}")
endif()
message(STATUS "Every file written over goes through platform::AtomicFile in ${SOURCE_DIR}")
