# Common settings of every target of the suite.

if(SUITE_SANITIZE)
  # -g1: line tables and function names, all that the sanitizers' reports
  # show (inlined frames included); the variables' descriptions that -g adds
  # for a debugger cost about a quarter of the compile time. It follows the
  # -g of the Debug configuration, and the last -g option counts.
  # -DSUITE_SANITIZE_DEBUG=-g gives them back.
  set(SUITE_SANITIZE_DEBUG -g1 CACHE STRING "Debug information of the sanitizer build")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -O1 ${SUITE_SANITIZE_DEBUG})
  add_link_options(-fsanitize=address,undefined)
  # The test programs' own code is not optimised: the optimiser took 40 to
  # 65 % of the compile time of the test files, whose long test bodies need
  # no speed; the code under test stays at -O1, and the sanitizers check both
  # alike.
  set(SUITE_TEST_OPTIMIZE -O0)
  # LLD links the big sanitized test programs several times faster than the
  # default linker.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld SUITE_HAVE_LLD)
  if(SUITE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Warnings for our own code; third-party headers come in as system headers.
function(suite_warnings target)
  set_property(GLOBAL APPEND PROPERTY SUITE_TARGETS ${target})
  # A local that hides another local; Clang knows only its plain -Wshadow.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(shadow -Wshadow=local)
  else()
    set(shadow -Wshadow)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic ${shadow}
                         -Wno-missing-field-initializers)
  # GCC 12's optimiser flags "text" + std::string inside libstdc++ as an
  # overlapping copy (a known false positive of -Wrestrict).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(SUITE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Libraries of ours find the others of ours beside them, wherever the folder
# that holds them is moved.
function(suite_relative_rpath target)
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
endfunction()

# Qt's own Brazilian Portuguese texts (the standard dialogs' buttons and
# labels), from the distribution's Qt translations (scripts/install-deps.sh);
# every program folder carries a copy in its "translations" folder.
find_file(SUITE_QTBASE_CATALOGUE qtbase_pt_BR.qm
  PATHS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" /usr/share/qt6/translations NO_DEFAULT_PATH)
if(NOT SUITE_QTBASE_CATALOGUE)
  message(FATAL_ERROR "Qt's Portuguese catalogue qtbase_pt_BR.qm is missing: run scripts/install-deps.sh")
endif()

# A program folder: the executable, every shared library of ours it needs
# beside it, Qt's Portuguese catalogue, the data folder below. It finds its
# libraries through $ORIGIN only, so the folder works wherever it is copied
# or moved.
function(suite_program_folder target folder)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${SUITE_DIST_DIR}/${folder}"
    LIBRARY_OUTPUT_DIRECTORY "${SUITE_DIST_DIR}/${folder}")
  suite_relative_rpath(${target})
  get_property(libs GLOBAL PROPERTY SUITE_PLATFORM_LIBS)
  # Helper programs of the platform (SUITE_PLATFORM_PROGRAMS) go beside it too.
  get_property(programs GLOBAL PROPERTY SUITE_PLATFORM_PROGRAMS)
  foreach(program ${programs})
    add_dependencies(${target} ${program})
  endforeach()
  foreach(lib platform ${libs} ${programs})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${lib}>" "${SUITE_DIST_DIR}/${folder}/"
      VERBATIM)
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${SUITE_DIST_DIR}/${folder}/translations"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${SUITE_QTBASE_CATALOGUE}" "${SUITE_DIST_DIR}/${folder}/translations/"
    VERBATIM)
endfunction()

# Precompiled headers: the standard library, Qt and GoogleTest headers that
# most files include, compiled once for the code (SUITE_PCH_CODE) and once for
# the tests (SUITE_PCH_TESTS) and reused by every target of the kind. GCC
# takes a precompiled header only where the options and the macros it saw
# are the same (-Winvalid-pch, an error with SUITE_WERROR), so each is made
# by a target of its own with the settings its users share: the
# directory-wide options above, our warnings, and the Qt (and GoogleTest)
# libraries all of them link. They serve the sanitizer build; the optimised
# build goes without, since GCC 12 then lets through its false alarms about
# the standard library's strings (-Wstringop-overflow, -Warray-bounds at -O2
# and above), which it keeps quiet about in headers read as text. That build
# is also the one that shows a file leaning on a header it does not include.
# ccache caches nothing compiled with a precompiled header (short of
# settings that make it sloppy about them): a build through a compiler
# launcher goes without as well, and ccache gives it the speed.
if(SUITE_SANITIZE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(SUITE_PCH_DEFAULT ON)
else()
  set(SUITE_PCH_DEFAULT OFF)
endif()
option(SUITE_PCH "Precompile the common headers" ${SUITE_PCH_DEFAULT})
set(SUITE_PCH_CODE
  <algorithm> <array> <cstdint> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <stdexcept> <string> <string_view> <system_error> <vector>
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDate> <QDialog> <QDir>
  <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel>
  <QLineEdit> <QListWidget> <QMouseEvent> <QPainter> <QPlainTextEdit>
  <QPointer> <QProgressBar> <QPushButton> <QRadioButton> <QString> <QStyle>
  <QTabWidget> <QTableView> <QTableWidget> <QTimer> <QToolButton>
  <QVBoxLayout> <QWidget>)
set(SUITE_PCH_TESTS ${SUITE_PCH_CODE} <gtest/gtest.h>)

# suite_pch_host(kind libraries...): the target that makes the precompiled
# header of a kind (CODE or TESTS), linking what its users link.
function(suite_pch_host kind)
  if(NOT SUITE_PCH)
    return()
  endif()
  string(TOLOWER ${kind} lower)
  add_library(suite_pch_${lower} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/Host.cpp)
  set_target_properties(suite_pch_${lower} PROPERTIES AUTOMOC OFF)
  target_link_libraries(suite_pch_${lower} PRIVATE ${ARGN})
  suite_warnings(suite_pch_${lower})
  target_precompile_headers(suite_pch_${lower} PRIVATE ${SUITE_PCH_${kind}})
endfunction()

# suite_precompiled_headers(target kind): the target's files start from the
# precompiled header of the kind.
function(suite_precompiled_headers target kind)
  if(SUITE_PCH)
    string(TOLOWER ${kind} lower)
    target_precompile_headers(${target} REUSE_FROM suite_pch_${lower})
  endif()
endfunction()

suite_pch_host(CODE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)

# suite_path_definitions(target NAME=value...): definitions that carry
# absolute paths of the checkout or of its build go only on the files of the
# target that use them, or that include a header of the tests or benchmarks
# that does. Every other file then compiles alike in every clone, so that the
# compiler cache (scripts/env.sh) serves a fresh clone too.
function(suite_path_definitions target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  file(GLOB_RECURSE headers "${PROJECT_SOURCE_DIR}/tests/*.h" "${PROJECT_SOURCE_DIR}/bench/*.h")
  foreach(definition ${ARGN})
    string(REGEX REPLACE "=.*" "" macro "${definition}")
    # Headers that use the macro, or include one that does.
    set(names "")
    set(pattern "(^|[^A-Za-z0-9_])${macro}([^A-Za-z0-9_]|$)")
    set(grew TRUE)
    while(grew)
      set(grew FALSE)
      foreach(header ${headers})
        get_filename_component(name "${header}" NAME)
        if(name IN_LIST names)
          continue()
        endif()
        file(READ "${header}" text)
        if(text MATCHES "${pattern}")
          list(APPEND names "${name}")
          string(REPLACE "." "\\." escaped "${name}")
          string(APPEND pattern "|#include \"([^\"]*/)?${escaped}\"")
          set(grew TRUE)
        endif()
      endforeach()
    endwhile()
    set(users "")
    foreach(source ${sources})
      get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
      if(path MATCHES "\\.(c|cc|cpp)$" AND EXISTS "${path}")
        file(READ "${path}" text)
        if(text MATCHES "${pattern}")
          list(APPEND users "${path}")
        endif()
      endif()
    endforeach()
    if(NOT users)
      message(FATAL_ERROR "suite_path_definitions: no file of ${target} uses ${macro}")
    endif()
    set_property(SOURCE ${users} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS "${definition}")
  endforeach()
endfunction()
