# Read by ctest after the test lists of the executables: adds the label "npm" to the test suites
# whose name holds "Npm". TAVUAN_TEST_EXECUTABLES holds pairs of executable and label.
set(rest ${TAVUAN_TEST_EXECUTABLES})
while(rest)
  list(POP_FRONT rest exe label)
  foreach(test IN LISTS ${exe}_TESTS)
    if(test MATCHES "^[A-Za-z0-9_]*Npm[A-Za-z0-9_]*\\.")
      set_tests_properties("${test}" PROPERTIES LABELS "${label};npm")
    endif()
  endforeach()
endwhile()
