# cmake -DSOURCE_DIR=dir -DVERSION=x.y -DTEMPLATE=in -DOUT=file -P describe_build.cmake
# Writes the release number and `git describe` of the sources into OUT. Run at every build; the
# file is only touched when its text changes, so an unchanged checkout relinks nothing.
find_package(Git QUIET)
set(DESCRIPTION unknown)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty --tags
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc ERROR_QUIET)
  if(rc EQUAL 0 AND NOT described STREQUAL "")
    set(DESCRIPTION "${described}")
  endif()
endif()
# Only characters that stay plain inside a C++ string literal.
string(REGEX REPLACE "[^A-Za-z0-9._+-]" "_" DESCRIPTION "${DESCRIPTION}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
