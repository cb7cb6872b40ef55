# Configures the fixture project once per case and expects the configure step to stop with the
# right message on every faulty dependency, and to pass on the good one.
#   cmake -DROOT=<repository> -DWORK=<scratch folder> -P DependencyCheck.cmake
cmake_minimum_required(VERSION 3.25)
set(cases
  "good|0|"
  "unknown|1|target 'high' depends on 'lwo', which is no target"
  "against|1|target 'side' \\(side\\) may not depend on 'high' \\(high\\)"
  "unlisted|1|folder 'stray' is not in cmake/layers.txt")
set(failures 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 fails)
  list(GET fields 2 expected)
  file(REMOVE_RECURSE ${WORK}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${ROOT}/tests/cmake/fixture -B ${WORK}/${name}
      -DCASE=${name} -DTAVUAN_ROOT=${ROOT}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(failed 0)
  if(NOT result EQUAL 0)
    set(failed 1)
  endif()
  if(NOT failed EQUAL fails)
    message(SEND_ERROR "case ${name}: configure ${result}, expected failure ${fails}:\n${out}${err}")
    math(EXPR failures "${failures} + 1")
  elseif(fails AND NOT "${err}" MATCHES "${expected}")
    message(SEND_ERROR "case ${name}: the error does not say '${expected}':\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} dependency-check cases wrong")
endif()
