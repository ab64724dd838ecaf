# cmake -D SOURCE=<folder> -D TARGET=<folder> -P SyncFolder.cmake
#
# Brings every file of SOURCE into TARGET (the same relative path). A file whose
# copy is already the same, byte for byte, is not touched; any other is written
# under a temporary name in its own folder and renamed over the old copy, so that
# a program reading TARGET while a build runs (the program itself, a scenario of
# the suite) finds the old file or the new one, never one half written. Files of
# TARGET that SOURCE lacks are left where they are: other steps of the build
# write into the same folder.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED SOURCE OR NOT DEFINED TARGET)
  message(FATAL_ERROR "SyncFolder.cmake: give -D SOURCE=<folder> -D TARGET=<folder>")
endif()
if(NOT IS_DIRECTORY "${SOURCE}")
  message(FATAL_ERROR "SyncFolder.cmake: no folder ${SOURCE}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/ReplaceFile.cmake)

file(GLOB_RECURSE wanted RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(rel IN LISTS wanted)
  tavix_replace_file_if_different("${SOURCE}/${rel}" "${TARGET}/${rel}")
endforeach()
