# Helpers that give every library of the tree the same shape:
#   <folder>/include/...   public headers
#   <folder>/src/*.cpp     sources (picked up without editing CMake)
#   <folder>/tests/*.cpp   GoogleTest sources of the library's one test executable
#   <folder>/tests/data/   test data, reachable through TAVIX_TEST_DATA_DIR

set(TAVIX_WARNINGS -Wall -Wextra)
# GCC 12 warns falsely about "literal" + std::string at -O2 (GCC bug 105651,
# fixed in GCC 13); the warning says nothing about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TAVIX_WARNINGS -Wno-restrict)
endif()

# tavix_add_library(<target> [SHARED] [OUTPUT_NAME <name>] [DEPS <targets...>]
#                   [SOURCES_DIR <dir>])
function(tavix_add_library target)
  cmake_parse_arguments(ARG "SHARED" "OUTPUT_NAME;SOURCES_DIR" "DEPS" ${ARGN})
  if(NOT ARG_SOURCES_DIR)
    set(ARG_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR}/src)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_SOURCES_DIR}/*.cpp)
  if(ARG_SHARED)
    add_library(${target} SHARED ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_compile_options(${target} PRIVATE ${TAVIX_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tavix_add_tests(<library-target> [DEPS <targets...>] [DIR <tests-dir>])
# Builds <library-target>_tests from every .cpp of the tests folder and registers
# one ctest entry per GoogleTest suite, named <library-target>.<Suite>. Every
# folder of C++ tests must be registered so: scripts/check-test-registration
# (run by ctest) fails on one that no ctest entry runs.
function(tavix_add_tests lib)
  if(NOT TAVIX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(exe ${lib}_tests)
  add_executable(${exe} ${sources})
  target_compile_options(${exe} PRIVATE ${TAVIX_WARNINGS})
  target_link_libraries(${exe} PRIVATE ${lib} ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE TAVIX_TEST_DATA_DIR="${ARG_DIR}/data"
                                            TAVIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                            TAVIX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  tavix_register_gtest_suites(${exe} ${lib} ${ARG_DIR})
endfunction()

# Registers one ctest entry per suite of a GoogleTest executable. The suites are
# listed after every build of the executable, the way gtest_discover_tests lists
# single tests. Each entry carries TAVIX_TEST_FOLDER=<folder> in its
# environment: the folder of the sources, for the registration check; each runs
# in a private TAVIX_HOME of its own (tools/support/with-private-home).
function(tavix_register_gtest_suites exe prefix folder)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${exe}> -D PREFIX=${prefix}
            -D OUT=${ctest_file} -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D FOLDER=${folder}
            -D HOME_WRAPPER=${CMAKE_SOURCE_DIR}/tools/support/with-private-home
            -P ${CMAKE_SOURCE_DIR}/cmake/ListGTestSuites.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  # Until the executable is built, ctest shows one failing entry for it instead
  # of stopping on the missing list.
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n"
    "  include([==[${ctest_file}]==])\n"
    "else()\n"
    "  add_test([==[${prefix}.NOT_BUILT]==] [==[${exe}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# tavix_add_pytest(<name> <folder> [ENV <VAR=value...>])
# Runs one pytest suite with Debian's interpreter, which has NumPy and SciPy.
# The test_*.py files of a Python module (Python/*/<Name>/tests) are registered
# by Python/CMakeLists.txt; any other test_*.py needs a call of this. BLAS runs
# on one thread, as in the program's interpreter (a threaded OpenBLAS made the
# deconvolution suite 30 times slower). TAVIX_TEST_TIME_FACTOR tells a suite how
# many times longer than usual the programs it starts may take (a sanitized build).
function(tavix_add_pytest name folder)
  if(NOT TAVIX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "ENV" ${ARGN})
  # Under AddressSanitizer the interpreter starts with its runtime preloaded;
  # cmake/sanitize/run-pytest keeps it from the programs the tests start.
  set(preload "")
  set(pytest -m pytest)
  if(TAVIX_SANITIZER_PRELOAD)
    set(preload "LD_PRELOAD=${TAVIX_SANITIZER_PRELOAD}")
    set(pytest ${CMAKE_SOURCE_DIR}/cmake/sanitize/run-pytest)
  endif()
  add_test(NAME ${name}
           COMMAND /usr/bin/python3 ${pytest} -q -p no:cacheprovider ${folder}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TAVIX_SOURCE_DIR=${CMAKE_SOURCE_DIR};TAVIX_BINARY_DIR=${CMAKE_BINARY_DIR};TAVIX_TEST_TIME_FACTOR=${TAVIX_TEST_TIME_FACTOR};PYTHONDONTWRITEBYTECODE=1;OPENBLAS_NUM_THREADS=1;OMP_NUM_THREADS=1;${preload};${ARG_ENV}")
endfunction()

# tavix_test_timeout(<test> <seconds> [COMPUTE])
# The test's time limit, multiplied by TAVIX_TEST_TIME_FACTOR (a sanitized build
# runs several times slower), or with COMPUTE, for a test whose time goes to our
# numerical code, by TAVIX_COMPUTE_TIME_FACTOR. Tests without a limit of their
# own take the test preset's. A limit is there to end a hang, not to time the
# test: give it some ten times the test's time on a quiet machine, for a whole
# suite at -j$(nproc) beside another build or a sanitized suite runs the long
# entries six to eight times as long (measured: the fit table 730 s for its
# usual 64 to 118 s at a load of 35 on 15 cores).
function(tavix_test_timeout test seconds)
  cmake_parse_arguments(ARG "COMPUTE" "" "" ${ARGN})
  set(factor ${TAVIX_TEST_TIME_FACTOR})
  if(ARG_COMPUTE)
    set(factor ${TAVIX_COMPUTE_TIME_FACTOR})
  endif()
  math(EXPR seconds "${seconds} * ${factor}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
endfunction()

option(TAVIX_BUILD_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

# tavix_add_fuzz_target(<target> LIBRARY <lib> MAIN <file> SOURCES <files...>
#                       [DEPS <targets...>] [TEST_DEFINITIONS <definitions...>])
# A libFuzzer target on a reader of outside input. SOURCES hold the entry
# function and what it needs, MAIN the LLVMFuzzerTestOneInput that calls it; the
# headers are in the folder's fuzz/.
#  - SOURCES also go into <lib>_tests (with TEST_DEFINITIONS, such as the corpus
#    folder), so that the regular tests run the entry on the corpus and on
#    mutations of it under any compiler;
#  - with TAVIX_BUILD_FUZZ (clang only) the executable <target> is built, and
#    <lib> itself carries the coverage and the sanitizers, so that the fuzzer is
#    guided by the library's code and overruns inside it are caught.
function(tavix_add_fuzz_target target)
  cmake_parse_arguments(ARG "" "LIBRARY;MAIN" "SOURCES;DEPS;TEST_DEFINITIONS" ${ARGN})
  set(fuzz_dir ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
  if(TARGET ${ARG_LIBRARY}_tests)
    target_sources(${ARG_LIBRARY}_tests PRIVATE ${ARG_SOURCES})
    target_include_directories(${ARG_LIBRARY}_tests PRIVATE ${fuzz_dir})
    target_link_libraries(${ARG_LIBRARY}_tests PRIVATE ${ARG_DEPS})
    if(ARG_TEST_DEFINITIONS)
      target_compile_definitions(${ARG_LIBRARY}_tests PRIVATE ${ARG_TEST_DEFINITIONS})
    endif()
  endif()
  if(NOT TAVIX_BUILD_FUZZ)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TAVIX_BUILD_FUZZ needs clang as the C++ compiler")
  endif()
  add_executable(${target} ${ARG_MAIN} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${fuzz_dir})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARY} ${ARG_DEPS})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_compile_options(${ARG_LIBRARY} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
endfunction()
