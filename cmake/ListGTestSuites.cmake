# Writes a ctest include file with one add_test per suite of a GoogleTest
# executable. Arguments: EXE, PREFIX, OUT, WORKDIR, FOLDER (the folder of the
# test sources, given to each entry as TAVIX_TEST_FOLDER), HOME_WRAPPER (runs
# each entry in a fresh private TAVIX_HOME of its own, so that no two entries
# share the program's settings, data or runtime files, and none writes into
# the user's folders).
execute_process(COMMAND ${EXE} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                WORKING_DIRECTORY ${WORKDIR})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot; a parameterised
  # suite may carry a "# TypeParam" comment after it.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite ${CMAKE_MATCH_1})
    string(REPLACE "/" "_" name ${suite})
    string(APPEND content
      "add_test([==[${PREFIX}.${name}]==] [==[${HOME_WRAPPER}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${PREFIX}.${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]\n"
      "  ENVIRONMENT [==[TAVIX_TEST_FOLDER=${FOLDER}]==])\n")
  endif()
endforeach()
file(WRITE ${OUT} "${content}")
