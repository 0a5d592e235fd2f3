# Run by CTest (cmake -P semantics, through the include file that
# suite_add_tests in tests/CMakeLists.txt writes) whenever a test program is
# newer than the list made from it: lists the program's cases and writes one
# CTest test per group of cases of one suite into OUTPUT.
#
# A process per group rather than per case: the start of a test process (the
# loader with the sanitizers' runtime, the application object with its
# platform plugin and fonts, the database engine) cost more than most cases
# themselves. The cases of a suite share their fixture, so they are written
# to follow one another; a group never mixes suites. Each group is told how
# many cases it must run (SUITE_TEST_COUNT, checked by the test entry point),
# so that a filter that missed a case fails instead of passing with fewer.
#
# Variables: PROGRAM, SUFFIX (added to every test name), ENVIRONMENT (one
# NAME=value), TIMEOUT (seconds per case), GROUP_SIZE (cases per group at
# most), OUTPUT.

execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the cases of ${PROGRAM} failed (${status}):\n${listing}\n${errors}")
endif()

# Every line is a suite ("Suite." with a comment on its type parameter) or a
# case of the last suite ("  Case" with a comment on its parameter).
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    set(cases_${key} "")
  elseif(line MATCHES "^  ([^ ]+)( .*)?$" AND NOT suite STREQUAL "")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(APPEND cases_${key} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  set(cases ${cases_${key}})
  list(LENGTH cases count)
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR groups "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
  foreach(group RANGE 1 ${groups})
    math(EXPR first "(${group} - 1) * ${GROUP_SIZE}")
    math(EXPR size "${count} - ${first}")
    if(size GREATER GROUP_SIZE)
      set(size ${GROUP_SIZE})
    endif()
    if(groups EQUAL 1)
      set(filter "${suite}.*")
      set(name "${suite}${SUFFIX}")
    else()
      list(SUBLIST cases ${first} ${size} part)
      list(TRANSFORM part PREPEND "${suite}.")
      list(JOIN part ":" filter)
      set(name "${suite}:${group}${SUFFIX}")
    endif()
    math(EXPR timeout "${TIMEOUT} * ${size}")
    string(APPEND script
      "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES\n"
      "  ENVIRONMENT [==[${ENVIRONMENT};SUITE_TEST_COUNT=${size}]==]\n"
      "  TIMEOUT ${timeout} COST ${size})\n")
  endforeach()
endforeach()

file(WRITE "${OUTPUT}" "${script}")
