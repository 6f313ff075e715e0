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
# cases labelled unit. A parameterised case is named by its suite's name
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
# host (their tests in _posix_test.cpp or _win32_test.cpp likewise); a Windows
# build has no tests here (loader/ lists the ones it builds).
function(folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(REMOVE_ITEM sources ${tests})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
    set(tests "")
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
  if(tests AND BUILD_TESTING)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} GTest::gtest_main GTest::gmock)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS unit TIMEOUT 60
                                    ENVIRONMENT "BIOSEDIT_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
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
