# The zip for Windows users (cpack -G ZIP in the Windows build; scripts/package
# --windows): biosedit.exe, bioscfg.exe and vortatrm.exe, linked statically,
# the README, the licence, and the manual pages as HTML (mandoc -T html), all
# in one folder named after the package. vortaboard is a Linux program and
# stays out, and so does its page.
set(zip_programs biosedit bioscfg vortatrm)
install(TARGETS ${zip_programs} RUNTIME DESTINATION .)
install(FILES README.md DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)

find_program(MANDOC mandoc)
if(MANDOC)
  foreach(program IN LISTS zip_programs)
    set(page ${PROJECT_SOURCE_DIR}/man/${program}.1)
    set(html ${PROJECT_BINARY_DIR}/manual/${program}.html)
    add_custom_command(OUTPUT ${html}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/manual
                       COMMAND ${MANDOC} -T html -W warning,stop ${page} > ${html}
                       DEPENDS ${page} VERBATIM)
    list(APPEND html_pages ${html})
  endforeach()
  add_custom_target(manual_pages_html ALL DEPENDS ${html_pages})
  install(FILES ${html_pages} DESTINATION manual)
else()
  message(STATUS "mandoc not found: the zip leaves out the manual pages")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME biosedit-vortatrm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME biosedit-vortatrm-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
