# Copies the Python module folders SOURCE into TARGET, leaving out compiled files
# and the modules' own tests.
# Does nothing while SOURCE does not exist.
if(NOT EXISTS "${SOURCE}")
  return()
endif()
file(MAKE_DIRECTORY "${TARGET}")
file(COPY "${SOURCE}/" DESTINATION "${TARGET}"
     PATTERN "__pycache__" EXCLUDE
     PATTERN "*.pyc" EXCLUDE
     PATTERN ".pytest_cache" EXCLUDE
     PATTERN "tests" EXCLUDE
     PATTERN "CMakeLists.txt" EXCLUDE)
