# Warnings are errors for our own code; outside headers are included as system headers.
add_library(tavuan_warnings INTERFACE)
target_compile_options(tavuan_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)

add_library(tavuan_sanitizers INTERFACE)
if(TAVUAN_SANITIZE)
  target_compile_options(tavuan_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
    # RapidJSON 1.1 adds zero to a null pointer in its stack; this one check stays recoverable so
    # that tests/ubsan.supp can silence it there (halt_on_error stops on every other report).
    -fsanitize-recover=pointer-overflow)
  target_link_options(tavuan_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
if(TAVUAN_FUZZ)
  # Coverage instrumentation for every library so that fuzzers see into them.
  target_compile_options(tavuan_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()

# tavuan_library(NAME [DIR folder] [EXCLUDE subfolder...] [DEPS target...])
# One static library per source folder; sources are picked up by glob so that new files need no
# edit here. Include paths are relative to the repository root ("engine/core/Node.h").
function(tavuan_library name)
  cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.h)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${ARG_DIR}/${sub}/")
  endforeach()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  set(deps)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${deps} tavuan_sanitizers PRIVATE tavuan_warnings)
endfunction()

# Keeps only the names that exist as targets (folders without sources have none).
function(tavuan_existing_targets out)
  set(result)
  foreach(t IN LISTS ARGN)
    if(TARGET ${t})
      list(APPEND result ${t})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
