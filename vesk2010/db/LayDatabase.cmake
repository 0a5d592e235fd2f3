# Lays a built database into the data folder:
#   cmake -DSOURCE=<built file> -DTARGET=<data folder file> [-DKEEP_USED=ON] -P LayDatabase.cmake
# The copy goes to a temporary name beside the target and is renamed over it.
# With KEEP_USED, a target the program has written since it was laid (the
# control database holds the catalogue of the user's declarations) is kept,
# with a warning, instead of being replaced by an empty one.
cmake_minimum_required(VERSION 3.25)

set(stamp "${SOURCE}.laid")
if(KEEP_USED AND EXISTS "${TARGET}" AND EXISTS "${stamp}")
  file(SHA256 "${TARGET}" current)
  file(READ "${stamp}" laid)
  if(NOT current STREQUAL laid)
    message(WARNING "${TARGET} is in use and was kept; remove it to receive the rebuilt database.")
    file(TOUCH_NOCREATE "${TARGET}")
    return()
  endif()
endif()

get_filename_component(folder "${TARGET}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(temporary "${TARGET}.copia~")
file(COPY_FILE "${SOURCE}" "${temporary}")
file(RENAME "${temporary}" "${TARGET}")
file(SHA256 "${TARGET}" laid)
file(WRITE "${stamp}" "${laid}")
