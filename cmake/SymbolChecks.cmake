# The code's shape read from its compiled objects (cmake/symbols): which
# translation units call the file writers and movers (SafeWriters), and
# which reach the path of the withholding-tax program's data folder
# (DataFolderDoor). Included by tests/CMakeLists.txt, after every folder of
# the code has made its targets.

# Every target of the code under these folders is read, so that a new
# library is checked without being named here. Not read, and why:
set(SUITE_SYMBOL_FOLDERS platform vesknet10 bolk32cb vesk2010 gdlumo)
set(SUITE_SYMBOL_EXCLUDED
  # Build-time tools: they make and judge the shipped tables in the build
  # folder, never run beside a clerk's files.
  gdlumo_mktables gdlumo_conteudo gdlumo_dados_oficiais)
# Not under those folders, so not read either: the tests and their helper
# programs (tests/), the benchmark programs (bench/), the headers compiled
# each on its own (HeaderCheck.cmake: never linked) and the hosts of the
# precompiled headers (cmake/pch).

function(suite_symbol_targets_in dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  set(found "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       AND NOT t IN_LIST SUITE_SYMBOL_EXCLUDED)
      list(APPEND found ${t})
    endif()
  endforeach()
  foreach(sub ${subdirs})
    suite_symbol_targets_in("${sub}" more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The checker, built for the machine that runs the tests, without the
# sanitizers: it reads objects, it is not under test here.
add_executable(suite_check_symbols ${PROJECT_SOURCE_DIR}/cmake/symbols/CheckSymbols.cpp
                                   ${PROJECT_SOURCE_DIR}/cmake/symbols/ObjectFile.cpp)
target_include_directories(suite_check_symbols PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(suite_check_symbols PRIVATE -fno-sanitize=all -O2)
target_link_options(suite_check_symbols PRIVATE -fno-sanitize=all)
set_target_properties(suite_check_symbols PROPERTIES AUTOMOC OFF)
suite_warnings(suite_check_symbols)

set(SUITE_SYMBOL_TARGETS "")
foreach(folder ${SUITE_SYMBOL_FOLDERS})
  if(EXISTS "${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt")
    suite_symbol_targets_in("${PROJECT_SOURCE_DIR}/${folder}" found)
    list(APPEND SUITE_SYMBOL_TARGETS ${found})
  endif()
endforeach()

# The objects, one a line, as the build makes them.
set(SUITE_SYMBOL_OBJECTS "${PROJECT_BINARY_DIR}/symbol-objects.txt")
set(content "")
foreach(t ${SUITE_SYMBOL_TARGETS})
  string(APPEND content "$<JOIN:$<TARGET_OBJECTS:${t}>,\n>\n")
endforeach()
file(GENERATE OUTPUT "${SUITE_SYMBOL_OBJECTS}" CONTENT "${content}")

# The checks read the objects of this build as they are now: the targets
# are built first (nothing to do when ./test built them), in a test that
# both checks require.
add_custom_target(suite_symbol_objects)
add_dependencies(suite_symbol_objects suite_check_symbols ${SUITE_SYMBOL_TARGETS})
add_test(NAME SymbolObjects
         COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target suite_symbol_objects -j 2)
set_tests_properties(SymbolObjects PROPERTIES FIXTURES_SETUP SymbolObjects)

# suite_symbol_check(NAME RULES): the test NAME, judging the objects by the
# rules file cmake/symbols/RULES.
function(suite_symbol_check name rules)
  add_test(NAME ${name}
           COMMAND suite_check_symbols --name ${name} --build-root ${PROJECT_BINARY_DIR}
                   --objects ${SUITE_SYMBOL_OBJECTS} --rules ${PROJECT_SOURCE_DIR}/cmake/symbols/${rules})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED SymbolObjects)
endfunction()
