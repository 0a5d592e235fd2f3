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

