# cpack -G DEB (from the build directory): one package of what cmake/install.cmake
# installs, plus the two files Debian asks of every package, the copyright file
# and the changelog, in its documentation folder. Those two belong to the
# package only (component "debian", left out of a plain cmake --install). The
# dependencies come from dpkg-shlibdeps.
set(package_maintainer "biosedit dev <dev@example.invalid>"
    CACHE STRING "The package's Maintainer field")

# The copyright file in Debian's machine-readable form, the licence text from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
set(package_dir ${PROJECT_BINARY_DIR}/package)
file(WRITE ${package_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${package_name}

Files: *
Copyright: 2026 The biosedit and vortatrm developers
License: MIT
 ${licence}
")
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${package_dir}/changelog
"${package_name} (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}, packaged with CPack.

 -- ${package_maintainer}  ${changelog_date}
")
add_custom_command(OUTPUT ${package_dir}/changelog.gz
                   COMMAND gzip -9 -n -f -k ${package_dir}/changelog
                   DEPENDS ${package_dir}/changelog VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${package_dir}/changelog.gz)
install(FILES ${package_dir}/copyright ${package_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${package_maintainer}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${package_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION embedded)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "firmware image editor and serial flash loader for an x86 board")
# CPack puts the summary first and indents these lines by one blank.
set(package_description
"A kit for customising and flashing the firmware of an embedded x86 board:

 * biosedit, a full-screen 80x25 text-mode editor for the setup defaults,
   boot logo and video firmware of a firmware image;
 * vortatrm, a console loader that carries a burner program and the image
   to the board's ROM monitor over a serial line;
 * vortaboard, a simulated board on a pseudo-terminal for rehearsing a
   flashing run without hardware.")
if(TARGET bioscfg)
  string(APPEND package_description "
 * bioscfg, the settings and modules of an image from the command line.")
endif()
string(APPEND package_description "

Each program has a manual page; the README gives the whole picture.")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${package_description}")
# One package of both components.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL programs debian)
include(CPack)
