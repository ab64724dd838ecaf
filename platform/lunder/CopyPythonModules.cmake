# Makes TARGET a copy of the Python module folders SOURCE, leaving out compiled
# files, the modules' own tests, the C++ sources of the model extension
# (extension/) and CMakeLists.txt. What TARGET holds beyond that (a module or file
# since removed from SOURCE) is removed first, so that the program never imports
# a module the repository no longer has; the model extension module that the
# build writes into TARGET/outside (tavix_models*.so) is the build's and stays.
# Does nothing while SOURCE does not exist.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ReplaceFile.cmake)
if(NOT EXISTS "${SOURCE}")
  return()
endif()
# Relative paths left out of the copy: a folder of these names, or a compiled file.
set(left_out "(^|/)(__pycache__|\\.pytest_cache|tests)(/|$)|\\.pyc$|(^|/)CMakeLists\\.txt$|^extension(/|$)")
set(built_here "^outside/tavix_models[^/]*\\.so$")

# Shallow paths first, so that a stale folder goes whole before its contents
# come up.
file(GLOB_RECURSE present RELATIVE "${TARGET}" LIST_DIRECTORIES true "${TARGET}/*")
list(SORT present)
foreach(rel IN LISTS present)
  set(copy "${TARGET}/${rel}")
  set(original "${SOURCE}/${rel}")
  if(NOT EXISTS "${copy}" AND NOT IS_SYMLINK "${copy}")
    continue() # inside a folder removed already
  endif()
  if(rel MATCHES "${built_here}")
    continue()
  endif()
  if(rel MATCHES "${left_out}" OR NOT EXISTS "${original}"
     OR (IS_DIRECTORY "${copy}" AND NOT IS_DIRECTORY "${original}")
     OR (IS_DIRECTORY "${original}" AND NOT IS_DIRECTORY "${copy}"))
    file(REMOVE_RECURSE "${copy}")
  endif()
endforeach()

file(GLOB_RECURSE wanted RELATIVE "${SOURCE}" "${SOURCE}/*")
list(FILTER wanted EXCLUDE REGEX "${left_out}")
foreach(rel IN LISTS wanted)
  get_filename_component(folder "${TARGET}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  # Written beside and renamed over the old copy: a running program never
  # imports a module half written.
  tavix_replace_file_if_different("${SOURCE}/${rel}" "${TARGET}/${rel}")
endforeach()
