# Helpers that give every layer and module the same shape: one static library per folder,
# sources found in that folder, project warnings as errors.

function(lotfill_warnings target)
  # -Wrestrict gives false positives on std::string concatenation with g++ 12 at -O3.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-restrict)
endfunction()

# lotfill_library(<target> DIRS <folder>... [DEPS <target>...])
# Builds a static library from the .cpp files of the given folders (relative to the
# project root). Headers are included as "engine/core/GameObject.hpp" and so on.
function(lotfill_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    lotfill_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Compile definitions that users of a lotfill_library target see, whether or not the
# folder has sources yet.
function(lotfill_public_definitions target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_compile_definitions(${target} INTERFACE ${ARGN})
  else()
    target_compile_definitions(${target} PUBLIC ${ARGN})
  endif()
endfunction()
