# The fuzzing of the test Vesknet10Fuzz: SEGUNDOS seconds from the corpus
# and the inputs found before (read only here), in a drive folder of its own
# (on the memory disk where there is one) that goes afterwards. New inputs
# go to TRABALHO/corpus, failing ones to TRABALHO/achados. It fails when the
# fuzzer found an input that fails.
foreach(v ALVO CORPUS ACHADOS DICIONARIO TRABALHO SEGUNDOS LIMITE_ENTRADA)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "RodaFuzz.cmake: ${v} is not given")
  endif()
endforeach()
if(EXISTS /dev/shm)
  set(base /dev/shm)
else()
  set(base ${TRABALHO})
endif()
string(RANDOM LENGTH 12 sorte)
set(pasta ${base}/vesknet10-fuzz-${sorte})
file(MAKE_DIRECTORY ${pasta} ${TRABALHO}/corpus ${TRABALHO}/achados)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env VESKNET10_FUZZ_PASTA=${pasta}
          ${ALVO} -max_total_time=${SEGUNDOS} -timeout=${LIMITE_ENTRADA} -max_len=16384 -print_final_stats=1
          -dict=${DICIONARIO} -artifact_prefix=${TRABALHO}/achados/ ${TRABALHO}/corpus ${CORPUS} ${ACHADOS}
  RESULT_VARIABLE resultado)
file(REMOVE_RECURSE ${pasta})
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "The fuzzer found an input that fails (kept in ${TRABALHO}/achados): ${resultado}")
endif()
