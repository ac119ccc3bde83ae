# Writes the build information header: the project's version and the commit the sources are
# at. Run as a script at every build (cmake -P), it rewrites the header only when its text
# changes, so nothing recompiles after a build from the same commit.
#   -DSOURCE_DIR=<sources> -DOUTPUT=<header> -DVERSION=<project version>
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  # Only the sources' own repository counts: a tarball unpacked inside another checkout
  # must not report that checkout's commit.
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(top STREQUAL source)
      # GIT_OPTIONAL_LOCKS=0: reading the state must not take the index lock from a git
      # command running at the same time.
      execute_process(COMMAND "${CMAKE_COMMAND}" -E env GIT_OPTIONAL_LOCKS=0
                              "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
                      OUTPUT_VARIABLE described RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT failed AND described)
        set(commit "${described}")
      endif()
    endif()
  endif()
endif()

set(text "// Generated at build time by cmake/BuildInfo.cmake.\n#pragma once\n#define LOTFILL_VERSION \"${VERSION}\"\n#define LOTFILL_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
