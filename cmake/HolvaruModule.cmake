# One object target per module folder. A folder's sources are picked up by
# glob, so parallel work never edits one list; its DEPENDS name the folders
# whose headers it may include, which tools/check-layers.py holds it to.
# A folder without sources (or not there yet) becomes an interface target,
# so folders above it can already name it.
function(holvaru_module_folder name folder)
  cmake_parse_arguments(MF "" "" "DEPENDS" ${ARGN})
  set(MF_SOURCES "")
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
    file(GLOB_RECURSE MF_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    if(MF_SOURCES AND HOLVARU_STRINGS_SOURCES)
      list(REMOVE_ITEM MF_SOURCES ${HOLVARU_STRINGS_SOURCES})
    endif()
  endif()
  if(NOT MF_SOURCES)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE holvaru_platform holvaru_strings ${MF_DEPENDS})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    return()
  endif()
  add_library(${name} OBJECT ${MF_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  target_compile_definitions(${name} PRIVATE HOLVARU_BUILDING_MODULE=1
    HOLVARU_BUILD_TARGET="${CMAKE_SYSTEM_PROCESSOR}-${CMAKE_BUILD_TYPE}")
  target_link_libraries(${name} PUBLIC holvaru_platform holvaru_strings ${MF_DEPENDS} PRIVATE holvaru_build_flags)
  if(HOLVARU_FUZZ)
    # Coverage guidance for the fuzzers reaches into the module's own code.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  set_property(GLOBAL APPEND PROPERTY HOLVARU_MODULE_FOLDERS "${folder}|${name}")
endfunction()

# holvaru_objects: every module folder's objects together, for the shared
# library and for the tests, benchmarks and fuzzers that link the module
# directly. Objects of linked object targets reach only direct dependents,
# so the objects themselves are handed on as sources; that keeps the broker
# registrations of objects nothing references. The objects go in by path, as
# one glob over the tree gave them, so the registrations (and the host's list
# of them) keep their order.
function(holvaru_module_objects)
  get_property(folders GLOBAL PROPERTY HOLVARU_MODULE_FOLDERS)
  list(SORT folders)
  set(targets "")
  foreach(entry IN LISTS folders)
    string(REGEX REPLACE "^.*\\|" "" target "${entry}")
    list(APPEND targets ${target})
  endforeach()
  add_library(holvaru_objects INTERFACE)
  target_link_libraries(holvaru_objects INTERFACE ${targets})
  foreach(target IN LISTS targets)
    target_sources(holvaru_objects INTERFACE $<TARGET_OBJECTS:${target}>)
  endforeach()
endfunction()
