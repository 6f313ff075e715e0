# What a user installs (cmake --install, and the package cmake/package.cmake
# makes): the programs, their manual pages and the README. vortaboard is among
# them because rehearsing a run is part of using the loader. The developer
# tools (lh5pack, the bench and fuzz programs, kit_demo) stay in the build
# tree, and so does make_sample_image: its images are synthetic, for trying
# the editor and for the tests, not for flashing a board.

# The Debian package's name names the documentation folder too.
set(package_name biosedit-vortatrm)
set(CMAKE_INSTALL_DOCDIR share/doc/${package_name} CACHE PATH "Documentation (share/doc/${package_name})")
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programs)

set(installed_programs biosedit vortatrm vortaboard)
if(TARGET bioscfg)
  list(APPEND installed_programs bioscfg)
endif()
install(TARGETS ${installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages compressed, as Debian keeps them (man reads them either way).
foreach(program IN LISTS installed_programs)
  set(page ${PROJECT_SOURCE_DIR}/man/${program}.1)
  set(compressed ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E copy ${page} ${PROJECT_BINARY_DIR}/man/${program}.1
                     COMMAND gzip -9 -n -f ${PROJECT_BINARY_DIR}/man/${program}.1
                     DEPENDS ${page} VERBATIM)
  list(APPEND compressed_pages ${compressed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The installed tree, file by file (tests/e2e/install_tree.sh).
e2e_test(install_tree
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/install_tree.sh ${PROJECT_BINARY_DIR})

# Each manual page lints clean and renders without a warning.
foreach(program IN LISTS installed_programs)
  labelled_test(unit manual_page.${program}
                COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/manual_page.sh
                        ${PROJECT_SOURCE_DIR}/man/${program}.1)
endforeach()
