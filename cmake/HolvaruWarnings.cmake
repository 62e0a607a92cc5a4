# Shared compile settings for every target of the tree.
add_library(holvaru_build_flags INTERFACE)
target_compile_options(holvaru_build_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
  -Wimplicit-fallthrough -Wformat=2)
if(HOLVARU_WERROR)
  target_compile_options(holvaru_build_flags INTERFACE -Werror)
endif()
if(HOLVARU_SANITIZE)
  target_compile_options(holvaru_build_flags INTERFACE
    -fsanitize=${HOLVARU_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(holvaru_build_flags INTERFACE -fsanitize=${HOLVARU_SANITIZE})
endif()

# Helper for the stand-in platform libraries: one shared library each, with a
# public include folder (what the module sees) and a control include folder
# (what only tests and the stand-in host see).
function(holvaru_platform_library name)
  cmake_parse_arguments(PL "" "" "DEPENDS" ${ARGN})
  file(GLOB PL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} SHARED ${PL_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${PL_DEPENDS} PRIVATE holvaru_build_flags)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/control)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/control)
    add_library(${name}_control INTERFACE)
    target_include_directories(${name}_control INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/control)
    target_link_libraries(${name}_control INTERFACE ${name})
  endif()
endfunction()
