# Run by CTest (cmake -P semantics, through the include file that
# suite_add_tests in tests/CMakeLists.txt writes) whenever a test program is
# newer than the list made from it: lists the program's cases and writes one
# CTest test per group of cases of one suite into OUTPUT.
#
# A process per group rather than per case: the start of a test process (the
# loader with the sanitizers' runtime, the application object with its
# platform plugin and fonts, the database engine) cost more than most cases
# themselves. The cases of a suite share their fixture, so they are written
# to follow one another; a group never mixes suites.
#
# CTest starts the group runner (tests/support/runner/RunGroup.cpp) with the
# group's cases by name. It judges the group by the cases the program
# reports as they start and end: a case that did not end (the process ended
# during it, with whatever status, or never reached it) fails the group; a
# case skipped or disabled makes it "Skipped" for CTest (SKIP_RETURN_CODE)
# and is named with its reason. The runner ends the program at the group's
# time limit, before CTest's own, so that it can still say where it was.
#
# Variables: PROGRAM, RUNNER, SUFFIX (added to every test name), ENVIRONMENT
# (one NAME=value), TIMEOUT (seconds per case), GROUP_SIZE (cases per group
# at most), OUTPUT.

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
  list(TRANSFORM cases PREPEND "${suite}.")
  math(EXPR groups "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
  foreach(group RANGE 1 ${groups})
    math(EXPR first "(${group} - 1) * ${GROUP_SIZE}")
    math(EXPR size "${count} - ${first}")
    if(size GREATER GROUP_SIZE)
      set(size ${GROUP_SIZE})
    endif()
    if(groups EQUAL 1)
      set(name "${suite}${SUFFIX}")
    else()
      set(name "${suite}:${group}${SUFFIX}")
    endif()
    list(SUBLIST cases ${first} ${size} part)
    list(JOIN part "]==] [==[" arguments)
    math(EXPR limit "${TIMEOUT} * ${size}")
    # CTest's limit is the backstop of the runner's.
    math(EXPR backstop "${limit} + 60")
    string(APPEND script
      "add_test([==[${name}]==] [==[${RUNNER}]==] [==[${name}]==] ${limit} [==[${PROGRAM}]==] [==[${arguments}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES\n"
      "  ENVIRONMENT [==[${ENVIRONMENT}]==]\n"
      "  TIMEOUT ${backstop} COST ${size} SKIP_RETURN_CODE 77)\n")
  endforeach()
endforeach()

# Written whole under another name first: CTest may read the list while
# another CTest run writes it.
string(RANDOM LENGTH 8 tag)
file(WRITE "${OUTPUT}.${tag}~" "${script}")
file(RENAME "${OUTPUT}.${tag}~" "${OUTPUT}")
