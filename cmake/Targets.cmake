# How the project declares its libraries and executables. Every target names the folders its
# sources come from; its link dependencies are checked against cmake/layers.txt at the end of the
# configure step (tavuan_check_dependencies), and a name that is no target is an error.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
if(NOT TAVUAN_LAYERS_FILE)
  set(TAVUAN_LAYERS_FILE ${CMAKE_SOURCE_DIR}/cmake/layers.txt)
endif()
tavuan_read_layers(${TAVUAN_LAYERS_FILE})

# Warnings are errors for our own code when TAVUAN_WARNINGS_AS_ERRORS is on (the presets and CI);
# outside headers are included as system headers.
add_library(tavuan_warnings INTERFACE)
# Hidden virtual overloads and unused constants are in clang's -Wall, not gcc's: asked for, the gcc
# build finds what the sanitizer build (clang) would stop on.
target_compile_options(tavuan_warnings INTERFACE -Wall -Wextra -Wpedantic -Woverloaded-virtual
  $<$<CXX_COMPILER_ID:GNU>:-Wunused-const-variable=1>)
if(TAVUAN_WARNINGS_AS_ERRORS)
  target_compile_options(tavuan_warnings INTERFACE -Werror)
endif()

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

# Sources of FOLDERS (recursively, without the folders that layers.txt lists on their own) and of
# FILES (globs relative to the repository root), minus files an earlier target already took.
# Sets <out>_SOURCES and <out>_FOLDERS (the listed folders the sources belong to).
function(tavuan_collect_sources out)
  cmake_parse_arguments(ARG "" "" "FOLDERS;FILES" ${ARGN})
  get_property(claimed GLOBAL PROPERTY TAVUAN_CLAIMED_SOURCES)
  set(sources)
  set(folders)
  foreach(folder IN LISTS ARG_FOLDERS)
    tavuan_layer_of(layer ${folder})
    if(layer STREQUAL "")
      message(FATAL_ERROR "folder '${folder}' is not in cmake/layers.txt; add a line for it")
    endif()
    list(APPEND folders ${layer})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
      ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(file IN LISTS found)
      tavuan_layer_of(own ${file})
      if(own STREQUAL layer)
        list(APPEND sources ${file})
      endif()
    endforeach()
  endforeach()
  foreach(pattern IN LISTS ARG_FILES)
    get_filename_component(dir ${pattern} DIRECTORY)
    tavuan_layer_of(layer ${dir})
    if(layer STREQUAL "")
      message(FATAL_ERROR "folder '${dir}' is not in cmake/layers.txt; add a line for it")
    endif()
    list(APPEND folders ${layer})
    file(GLOB found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${pattern})
    list(APPEND sources ${found})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  if(sources)
    list(REMOVE_DUPLICATES sources)
    if(claimed)
      list(REMOVE_ITEM sources ${claimed})
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY TAVUAN_CLAIMED_SOURCES ${sources})
  list(TRANSFORM sources PREPEND ${CMAKE_SOURCE_DIR}/)
  set(${out}_SOURCES ${sources} PARENT_SCOPE)
  set(${out}_FOLDERS ${folders} PARENT_SCOPE)
endfunction()

# Remembers a target's folders and dependencies for tavuan_check_dependencies.
function(tavuan_register name folders deps)
  set_property(GLOBAL APPEND PROPERTY TAVUAN_TARGETS ${name})
  set_property(GLOBAL PROPERTY TAVUAN_FOLDERS_${name} "${folders}")
  set_property(GLOBAL PROPERTY TAVUAN_DEPS_${name} "${deps}")
endfunction()

# tavuan_library(NAME [FOLDERS folder...] [FILES glob...] [DEPS target...])
# A static library of the sources found (see tavuan_collect_sources); new files need no edit
# here. A folder without sources yet gives an INTERFACE library, so that dependents may name it
# before its first file lands. Include paths are relative to the repository root
# ("engine/core/Node.h"); DEPS are public.
function(tavuan_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;FILES;DEPS" ${ARGN})
  tavuan_collect_sources(src FOLDERS ${ARG_FOLDERS} FILES ${ARG_FILES})
  set(cpp ${src_SOURCES})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${src_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} tavuan_sanitizers PRIVATE tavuan_warnings tavuan_hardening)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  tavuan_register(${name} "${src_FOLDERS}" "${ARG_DEPS}")
endfunction()

# tavuan_umbrella(NAME DEPS target...): an INTERFACE target standing for several of our libraries
# ("engine" for every engine part); it belongs to the folders of the libraries it stands for.
function(tavuan_umbrella name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(folders)
  foreach(dep IN LISTS ARG_DEPS)
    get_property(dep_folders GLOBAL PROPERTY TAVUAN_FOLDERS_${dep})
    list(APPEND folders ${dep_folders})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  tavuan_register(${name} "${folders}" "${ARG_DEPS}")
endfunction()

# tavuan_executable(NAME [FOLDERS folder...] [FILES glob...] [LIBRARY name] [DEPS target...])
# An executable of the sources found. With LIBRARY, every source but main.cpp goes into a static
# library of that name (for the tests) and the executable is main.cpp on top of it.
function(tavuan_executable name)
  cmake_parse_arguments(ARG "" "LIBRARY" "FOLDERS;FILES;DEPS" ${ARGN})
  tavuan_collect_sources(src FOLDERS ${ARG_FOLDERS} FILES ${ARG_FILES})
  set(cpp ${src_SOURCES})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  set(main ${src_SOURCES})
  set(deps ${ARG_DEPS})
  if(ARG_LIBRARY)
    list(FILTER main INCLUDE REGEX "/main\\.cpp$")
    set(rest ${src_SOURCES})
    list(FILTER rest EXCLUDE REGEX "/main\\.cpp$")
    add_library(${ARG_LIBRARY} STATIC ${rest})
    target_include_directories(${ARG_LIBRARY} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${ARG_LIBRARY} PUBLIC ${ARG_DEPS} tavuan_sanitizers
      PRIVATE tavuan_warnings tavuan_hardening)
    tavuan_register(${ARG_LIBRARY} "${src_FOLDERS}" "${ARG_DEPS}")
    set(deps ${ARG_LIBRARY})
  endif()
  add_executable(${name} ${main})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE ${deps} tavuan_sanitizers tavuan_warnings tavuan_hardening)
  tavuan_register(${name} "${src_FOLDERS}" "${deps}")
endfunction()

# Every dependency must be a target, and a dependency on one of our targets must follow
# layers.txt: each folder of the dependency is a folder of the dependent or one that a folder of
# the dependent may use.
function(tavuan_check_dependencies)
  get_property(targets GLOBAL PROPERTY TAVUAN_TARGETS)
  foreach(name IN LISTS targets)
    get_property(folders GLOBAL PROPERTY TAVUAN_FOLDERS_${name})
    get_property(deps GLOBAL PROPERTY TAVUAN_DEPS_${name})
    foreach(dep IN LISTS deps)
      if(NOT TARGET ${dep})
        message(FATAL_ERROR "target '${name}' depends on '${dep}', which is no target")
      endif()
      if(NOT dep IN_LIST targets)
        continue()  # an outside library
      endif()
      get_property(dep_folders GLOBAL PROPERTY TAVUAN_FOLDERS_${dep})
      foreach(to IN LISTS dep_folders)
        set(ok FALSE)
        foreach(from IN LISTS folders)
          tavuan_layer_allows(allowed ${from} ${to})
          if(allowed)
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          message(FATAL_ERROR "target '${name}' (${folders}) may not depend on '${dep}' (${to}): "
            "cmake/layers.txt has no such arrow")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
