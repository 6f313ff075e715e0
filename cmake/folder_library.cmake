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
# Each library's include root (build/include_roots/NAME) holds the folder's
# path in the tree ("kit/files", "tools/board") with a link to each of the
# folder's entries. So "kit/files/files.h" resolves in kit_files and in
# whatever links kit_files (DEPS are PUBLIC, so the roots travel along the
# dependency chain) and nowhere else: an include of a folder the library does
# not depend on fails to build. A subfolder with a CMakeLists.txt of its own is
# a library of its own and gets no link: "settings/form/form.h" resolves only
# where settings_form is linked, not wherever settings is.
#
# Host files end in _posix.cpp or _win32.cpp and are built only for their
# host (their tests in _posix_test.cpp or _win32_test.cpp likewise). A Windows
# build with WINDOWS_TESTS builds NAME_tests.exe for Wine (bin/, beside the
# programs), not seen by CTest, without the LINUX_TESTS (tests of a peer that
# only Linux has); OWN_WINDOWS_TESTS leaves that to the folder (its tests are
# Linux programs, and it names any Windows ones itself).

# folder_include_root(DIR SOURCE): DIR made to hold a link to each entry of
# SOURCE but its subfolders with a CMakeLists.txt; links to anything else (an
# entry since removed or made a library) are taken away. file(REMOVE) takes
# away a link, never what it points to.
function(folder_include_root dir source)
  if(IS_SYMLINK ${dir})
    file(REMOVE ${dir}) # a root made when the link was to the whole folder
  endif()
  file(MAKE_DIRECTORY ${dir})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${source} CONFIGURE_DEPENDS ${source}/*)
  set(wanted "")
  foreach(entry IN LISTS entries)
    if(NOT EXISTS ${source}/${entry}/CMakeLists.txt)
      list(APPEND wanted ${entry})
    endif()
  endforeach()
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST wanted)
      file(REMOVE ${dir}/${entry})
    endif()
  endforeach()
  foreach(entry IN LISTS wanted)
    if(NOT IS_SYMLINK ${dir}/${entry})
      file(CREATE_LINK ${source}/${entry} ${dir}/${entry} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# no_climbing_includes(TARGET DIR): TARGET builds only when no file under DIR
# includes with "../" (cmake/no_climbing_includes.cmake); checked again when
# one of them changes.
function(no_climbing_includes target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
  add_custom_command(OUTPUT ${stamp} DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/no_climbing_includes.cmake
                     COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DSTAMP=${stamp}
                             -P ${PROJECT_SOURCE_DIR}/cmake/no_climbing_includes.cmake
                     COMMENT "No include of ${target} climbs out with ../" VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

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
  folder_include_root(${root}/${folder} ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(${name} PUBLIC ${root})
  no_climbing_includes(${name} ${CMAKE_CURRENT_SOURCE_DIR})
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
