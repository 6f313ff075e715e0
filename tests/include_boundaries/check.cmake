# cmake -DBUILD_DIR=... -DTARGET=... -DHEADER=... -DEXPECT=refused|builds [-DREASON=regex] -P check.cmake
# Builds one include probe and checks that it failed on HEADER for REASON (a
# header not found, unless given), or built.
if(NOT DEFINED REASON)
  set(REASON "No such file or directory|file not found")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(FIND "${output}" "${HEADER}" named)
if(EXPECT STREQUAL "refused")
  if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET}: ${HEADER} was found, the boundary lets it through")
  elseif(named EQUAL -1 OR NOT output MATCHES "${REASON}")
    message(FATAL_ERROR "${TARGET} failed, but not for want of ${HEADER}:\n${output}")
  endif()
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET}: an allowed include failed to build:\n${output}")
endif()
