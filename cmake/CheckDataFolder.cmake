# Checks that the data folder of the withholding-tax program has one door:
# code of vesk2010 outside it never reaches the folder's path, neither
# through an accessor of it nor by naming it ("DADOS" between quotes or
# path separators). Everything else names a file of the folder and asks the
# door (TPastaDados, vesk2010/model/trabalho/PastaDados.h), which asks the
# gate first. Run as a test (cmake -DSOURCE_DIR=... -P CheckDataFolder.cmake).

# Where the folder's path may be reached, and why.
set(ALLOWED
  # The door itself, and beside it the gate with the machinery it judges:
  # the restores' work folders, the journaled swap and the marks. The
  # gate's judgement cannot ask the gate, and the take-back of a swap left
  # unfinished is what opens it again.
  "vesk2010/model/trabalho/"
  # The rescue of a declaration file removed while the engine held it open
  # (and the files kept for it): the engine holds the only copy of those
  # data, so they are written back beside the file's old place whatever
  # the gate answers; a shut door must not lose a declaration.
  "vesk2010/model/banco/RecuperaArquivo.h"
  "vesk2010/model/banco/RecuperaArquivo.cpp"
  # Its record of where those data were kept, offered back at the start
  # (which asks the gate before it puts anything back).
  "vesk2010/model/banco/CopiasGuardadas.h"
  "vesk2010/model/banco/CopiasGuardadas.cpp")

# The accessors of the folder's path, and the folder named in a literal
# (comment lines are not code, and may name it).
set(PATTERN "DiretorioDados[ \t]*\\(|DiretorioTemporario[ \t]*\\(|dataFolder[ \t]*\\(|[^T]PastaDados[ \t]*\\(\\)|[\"/\\\\][Dd][Aa][Dd][Oo][Ss][\"/\\\\]")

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/vesk2010/*.h" "${SOURCE_DIR}/vesk2010/*.cpp")
set(faults "")
foreach(f ${files})
  set(allowed FALSE)
  foreach(a ${ALLOWED})
    string(LENGTH "${a}" len)
    string(SUBSTRING "${f}" 0 ${len} head)
    if(head STREQUAL a)
      set(allowed TRUE)
    endif()
  endforeach()
  if(allowed)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${f}" lines REGEX "${PATTERN}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(NOT line MATCHES "^//")
      string(APPEND faults "\n  ${f}: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The data folder reached outside its door (TPastaDados, "
                      "vesk2010/model/trabalho/PastaDados.h):${faults}")
endif()
message(STATUS "The data folder has one door in ${SOURCE_DIR}")
