# The benches' agreement checks as suite entries: each bench checks that its two
# sides (ours and the reference it is timed against) give the same result
# before it times them, and the same check on a small case runs here, so that a
# bench that can no longer compare fails the suite instead of printing nothing.
#
# tavix_add_bench_check(<name> [PROGRAM <bench>] [WINDOW_PROGRAM <bench>]
#                       [TIMEOUT <seconds>] COMMAND <command...>)
#   registers the entry tavix_bench_check.<name>, which runs COMMAND in the
#   build folder; PROGRAM builds bench/<bench>.cpp as bench_<bench> (beside the
#   tests; with TAVIX_BUILD_BENCH the benches' own), its path in COMMAND as
#   $<TARGET_FILE:bench_<bench>>; WINDOW_PROGRAM likewise bench/windows/<bench>.cpp
#   as bench_window_<bench>. TIMEOUT: the entry's limit (default 60 s, times the
#   build's compute factor). The entry fails when COMMAND exits non-zero:
#   the sides disagree, or one of them cannot be run. Each entry runs with a
#   fresh home and temporary folder of its own (bench/run-check), BLAS on one
#   thread.
function(tavix_add_bench_check name)
  cmake_parse_arguments(ARG "" "PROGRAM;WINDOW_PROGRAM;TIMEOUT" "COMMAND" ${ARGN})
  if(NOT ARG_COMMAND)
    message(FATAL_ERROR "tavix_add_bench_check(${name}): no COMMAND")
  endif()
  if(ARG_PROGRAM)
    tavix_bench_program(${ARG_PROGRAM})
  endif()
  if(ARG_WINDOW_PROGRAM)
    tavix_bench_window_program(${ARG_WINDOW_PROGRAM})
  endif()
  set(test tavix_bench_check.${name})
  add_test(NAME ${test} COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run-check ${ARG_COMMAND}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "TAVIX_SOURCE_DIR=${CMAKE_SOURCE_DIR};TAVIX_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  tavix_test_timeout(${test} ${ARG_TIMEOUT} COMPUTE)
endfunction()

# The type curves of the root and the closed rectangle against the vectorised
# NumPy/SciPy references, at the program's own Stehfest terms.
tavix_add_bench_check(typecurve PROGRAM typecurve
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/typecurve_reference.py --check
          $<TARGET_FILE:bench_typecurve>)

# The smoothing's weight sum against de Casteljau's scheme; the conversion's
# pool against one worker on 64 points; each two-phase traverse between the
# well's static gas and water columns.
foreach(bench IN ITEMS smoothing conversion traverse)
  tavix_add_bench_check(${bench} PROGRAM ${bench} COMMAND $<TARGET_FILE:bench_${bench}> --check)
endforeach()

# The property module's saturation paths, each a saturation at every pressure.
tavix_add_bench_check(ilvarn-saturation
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/run-ilvarn-saturation --check)

# The text import against pandas on 2,000 lines of a gauge file.
tavix_add_bench_check(import PROGRAM import
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-import --check $<TARGET_FILE:bench_import>)

# The database engine and the document session against SQLite: the rows each
# reads back the same, on 2,000 rows in one round.
foreach(bench IN ITEMS tinydb document)
  tavix_add_bench_check(${bench} PROGRAM ${bench} COMMAND $<TARGET_FILE:bench_${bench}> 2000 1)
endforeach()

# The core's special functions and their single-precision peers against SciPy,
# each to the accuracy it claims.
find_package(Boost 1.74 REQUIRED) # the peers of bench/specfun.cpp
tavix_add_bench_check(specfun PROGRAM specfun
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/specfun_reference.py --check
          $<TARGET_FILE:bench_specfun>)

# The deconvolution of a 2,000-point history of a well near a sealing fault
# against the model's derivative.
tavix_add_bench_check(deconvolution
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-deconvolution --check $<TARGET_FILE:model-curve>)

# The standard report's package holding every picture and every point, on 200
# points in one round.
tavix_add_bench_check(report PROGRAM report COMMAND $<TARGET_FILE:bench_report> 200 1)

# The Stehfest inversion against the eight kernel calls it makes, weighted by
# Stehfest's formula, and late on the radial-flow line; on the build's program
# data (the model reads its parameter symbols there).
tavix_add_bench_check(inversion PROGRAM model_inversion
  COMMAND $<TARGET_FILE:bench_model_inversion> --check)
add_dependencies(bench_model_inversion tavix_share)
