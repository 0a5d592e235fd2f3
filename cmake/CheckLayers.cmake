# Checks the direction of includes between the program folders: a folder may
# include its own files and those of lower folders, never those of a higher
# one. Run as a test (cmake -DSOURCE_DIR=... -P CheckLayers.cmake).
#
# Ranks: a lower number is a lower layer. Folders with the same rank may not
# include each other either, except the top layers of a program, which share
# one rank on purpose (the main window opens wizards and reports).
set(RANKS
  "vesk2010/model/comum=10"
  "vesk2010/model/valores=20"
  # Work folders, marks, the journaled swap of a restore and the one gate to
  # the data folder: under the databases, which open only through the gate.
  "vesk2010/model/trabalho=25"
  "vesk2010/model/banco=30"
  "vesk2010/model/declaracao=40"
  "vesk2010/model/itens=50"
  "vesk2010/model/beneficiarios=60"
  "vesk2010/model/anexos=60"
  "vesk2010/model/comprovantes=70"
  "vesk2010/model/verificacao=80"
  "vesk2010/layout/linha=100"
  "vesk2010/layout/registros=110"
  "vesk2010/layout/leitura=120"
  "vesk2010/layout/entrega=130"
  "vesk2010/layout/analise=140"
  "vesk2010/ui=200"
  "vesk2010/ui/ferramentas=200"
  "vesk2010/ui/impressao=200"
  "vesk2010/wizards=200"
  "vesk2010/wizards/restauracao=200"
  "vesk2010/wizards/manutencao=200"
  "vesk2010/wizards/importacao=200"
  "vesk2010/wizards/impressao=200"
  "vesk2010/wizards/geracao=200"
  "vesk2010/wizards/analise=200"
  "vesk2010/reports=200"
  # The report frame and what every report shares sit under the reports.
  "vesk2010/reports/comum=190"
  "vesk2010/reports/declaracao=200"
  "vesk2010/reports/totais=200"
  "vesk2010/reports/comprovantes=200"
  "vesk2010/reports/recibo=200"
  "vesk2010/reports/erros=200"
  "gdlumo/data=10"
  "gdlumo/data/cadastro=15"
  "gdlumo/file=20"
  "gdlumo/backup=20"
  "gdlumo/ui/relatorios=90"
  "gdlumo/ui=100"
  # The windows of the program and the main window that opens them share the
  # top rank: the main window creates the pick windows, the lists and the
  # backup and restore windows, and they use its form conventions.
  "gdlumo/ui/campos=100"
  "gdlumo/ui/fim=100"
  "gdlumo/ui/selecao=100"
  "gdlumo/ui/declaracao=100"
  "gdlumo/ui/listas=100"
  "gdlumo/ui/estabelecimento=100"
  "gdlumo/ui/empregado=100"
  "gdlumo/ui/assistentes=100"
  "gdlumo/ui/backup=100"
  "gdlumo/ui/gravacao=100"
  "gdlumo/ui/analise=100"
  "gdlumo/ui/importacao=100"
  "gdlumo/ui/transmissao=100"
  "gdlumo/ui/consulta=100"
  "gdlumo/ui/impressao=100")
set(SHARED_TOP 200 100)

function(rank_of path out_rank out_folder)
  set(best "")
  set(best_len 0)
  foreach(entry ${RANKS})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 folder)
    list(GET pair 1 rank)
    string(LENGTH "${folder}/" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL "${folder}/" AND len GREATER best_len)
      set(best "${rank}")
      set(best_folder "${folder}")
      set(best_len ${len})
    endif()
  endforeach()
  set(${out_rank} "${best}" PARENT_SCOPE)
  set(${out_folder} "${best_folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/vesk2010/*.h" "${SOURCE_DIR}/vesk2010/*.cpp"
     "${SOURCE_DIR}/gdlumo/*.h" "${SOURCE_DIR}/gdlumo/*.cpp")
set(faults "")
foreach(f ${files})
  rank_of("${f}" from from_folder)
  if(from STREQUAL "")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${f}" lines REGEX "^#include \"(vesk2010|gdlumo)/")
  foreach(line ${lines})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" target "${line}")
    rank_of("${target}" to to_folder)
    if(to STREQUAL "" OR to_folder STREQUAL from_folder)
      continue()
    endif()
    list(FIND SHARED_TOP "${to}" top)
    if(to GREATER from OR (to EQUAL from AND top EQUAL -1))
      list(APPEND faults "${f} includes ${target} (${to_folder} is not below ${from_folder})")
    endif()
  endforeach()
endforeach()

# Every folder that holds code must have a rank.
foreach(f ${files})
  rank_of("${f}" r folder)
  get_filename_component(dir "${f}" DIRECTORY)
  if(r STREQUAL "" AND (dir MATCHES "^vesk2010/(model|layout|ui|wizards|reports)" OR dir MATCHES "^gdlumo/(data|file|ui)"))
    list(APPEND faults "${f}: its folder has no place in the layer order of cmake/CheckLayers.cmake")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layer order:\n  ${text}")
endif()
message(STATUS "Layer order kept in ${SOURCE_DIR}")
