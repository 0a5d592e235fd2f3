# Common settings of every target of the suite.

if(SUITE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -O1 -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for our own code; third-party headers come in as system headers.
function(suite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                         -Wno-missing-field-initializers)
  if(SUITE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A program folder: executable, its shared libraries beside it, data folder below.
function(suite_program_folder target folder)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${SUITE_DIST_DIR}/${folder}"
    LIBRARY_OUTPUT_DIRECTORY "${SUITE_DIST_DIR}/${folder}"
    BUILD_RPATH "$ORIGIN")
endfunction()
