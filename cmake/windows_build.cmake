# The Windows programs and their unit tests, cross-built with MinGW-w64 beside
# the Linux build (build/windows/bin: WINDOWS_BIN) for the tests under Wine;
# CI requires them. The sanitizer build leaves them out (the Windows programs
# have no sanitizers), and so does a build without tests.
if(SANITIZE OR NOT BUILD_TESTING)
  return()
endif()
find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(MINGW_CXX)
  include(ExternalProject)
  set(WINDOWS_BIN ${CMAKE_BINARY_DIR}/windows/bin)
  set(VORTATRM_EXE ${WINDOWS_BIN}/vortatrm.exe)
  # The folders whose unit tests the Windows build makes (folder_library).
  set(windows_unit_tests kit_files kit_screen kit_console settings settings_form modules module_actions cli)
  list(TRANSFORM windows_unit_tests REPLACE "(.+)" "${WINDOWS_BIN}/\\1_tests.exe")
  ExternalProject_Add(windows_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/windows
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
               -DCMAKE_BUILD_TYPE=Release -DWERROR=${WERROR}
               -DWINDOWS_TESTS=ON -DGTEST_SOURCE_DIR=/usr/src/googletest
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${VORTATRM_EXE} ${WINDOWS_BIN}/bioscfg.exe ${WINDOWS_BIN}/biosedit.exe
                     ${WINDOWS_BIN}/loader_tests.exe ${windows_unit_tests})
  labelled_test(unit unit_tests_under_wine TIMEOUT 300
                COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/unit_tests_wine.sh ${windows_unit_tests})
  set_tests_properties(unit_tests_under_wine PROPERTIES SKIP_RETURN_CODE 77)
elseif("$ENV{CI}" STREQUAL "true")
  message(FATAL_ERROR "MinGW-w64 (package g++-mingw-w64-x86-64) is missing: scripts/install-deps installs it")
else()
  message(STATUS "MinGW-w64 not found: the Windows programs and their tests under Wine are left out")
endif()
