# Every test carries one LABEL, so that each kind runs on its own (ctest -L unit):
#   unit  GoogleTest cases and other fast in-process checks; folder_library
#         labels every case of a folder's NAME_tests;
#   e2e   the real binaries in tmux panes, over a pseudo-terminal or on the
#         command line (scripts in tests/e2e on tests/e2e/lib.sh);
#   fuzz  fuzzer smoke runs.
# Register e2e and fuzz tests with e2e_test() and fuzz_test() below rather than
# a bare add_test(): they set the label and a TIMEOUT, so a hung run ends.

# folder_library(NAME [DEPS ...]): the folder's library from its *.cpp files and,
# when it has any *_test.cpp, one test executable NAME_tests seen by CTest, its
# cases labelled unit, linked with tests/host (test_host.h). A parameterised case is named by its suite's name
# generator (INSTANTIATE_TEST_SUITE_P's fourth argument), as in
# cases/block_search.finds_the_first_signature_or_fails_with_its_error/at_the_search_start,
# without the printed parameter value after it.
#
# Each library's include root (build/include_roots/NAME) holds one link, the
# folder's path in the tree ("kit", "tools/board") to the folder itself. So
# "kit/kit.h" resolves in kit and in whatever links kit (DEPS are PUBLIC, so
# the roots travel along the dependency chain) and nowhere else: an include of
# a folder the library does not depend on fails to build.
#
# Host files end in _posix.cpp or _win32.cpp and are built only for their
# host (their tests in _posix_test.cpp or _win32_test.cpp likewise). A Windows
# build with WINDOWS_TESTS builds NAME_tests.exe for Wine (bin/, beside the
# programs), not seen by CTest, without the LINUX_TESTS (tests of a peer that
# only Linux has); OWN_WINDOWS_TESTS leaves that to the folder (its tests are
# Linux programs, and it names any Windows ones itself).
function(folder_library name)
  cmake_parse_arguments(ARG "OWN_WINDOWS_TESTS" "" "DEPS;LINUX_TESTS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(REMOVE_ITEM sources ${tests})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
    list(FILTER tests EXCLUDE REGEX "_posix_test\\.cpp$")
    if(ARG_LINUX_TESTS)
      list(TRANSFORM ARG_LINUX_TESTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
      list(REMOVE_ITEM tests ${ARG_LINUX_TESTS})
    endif()
    if(NOT WINDOWS_TESTS OR ARG_OWN_WINDOWS_TESTS)
      set(tests "")
    endif()
  else()
    list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
    list(FILTER tests EXCLUDE REGEX "_win32_test\\.cpp$")
  endif()
  add_library(${name} STATIC ${sources})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include_roots/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(tests AND WIN32)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} test_host GTest::gtest_main GTest::gmock)
  elseif(tests AND BUILD_TESTING)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} test_host GTest::gtest_main GTest::gmock)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS unit TIMEOUT 60
                                    ENVIRONMENT "BIOSEDIT_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
endfunction()

# uses_sample_images(TARGET): TARGET's tests make images by running
# make_sample_image (SAMPLE_IMAGE_TOOL); on Windows the one found on PATH,
# as the Wine runs put the Windows build's bin/ there. Nothing without TARGET.
function(uses_sample_images target)
  if(NOT TARGET ${target})
    return()
  endif()
  if(WIN32)
    target_compile_definitions(${target} PRIVATE SAMPLE_IMAGE_TOOL="make_sample_image")
  else()
    target_compile_definitions(${target} PRIVATE SAMPLE_IMAGE_TOOL="$<TARGET_FILE:make_sample_image>")
  endif()
  add_dependencies(${target} make_sample_image)
endfunction()

# labelled_test(LABEL NAME [TIMEOUT SECONDS] COMMAND ...): NAME running COMMAND,
# with LABEL, stopped after SECONDS (120 unless given).
# Without BUILD_TESTING it adds nothing.
function(labelled_test label name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "COMMAND" ${ARGN})
  if(NOT ARG_COMMAND)
    message(FATAL_ERROR "test ${name}: no COMMAND")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${ARG_TIMEOUT})
endfunction()

# e2e_test(NAME [TIMEOUT SECONDS] COMMAND ...): an end-to-end test.
function(e2e_test name)
  labelled_test(e2e ${name} ${ARGN})
endfunction()

# fuzz_test(NAME [TIMEOUT SECONDS] COMMAND ...): a fuzzer smoke run.
function(fuzz_test name)
  labelled_test(fuzz ${name} ${ARGN})
endfunction()
