# Read by ctest after the test list of test_services: its NpmSoap* cases run after the fixture
# that installs the npm `soap` package.
foreach(test IN LISTS test_services_TESTS)
  if(test MATCHES "^NpmSoap")
    set_tests_properties("${test}" PROPERTIES FIXTURES_REQUIRED npm_soap)
  endif()
endforeach()
