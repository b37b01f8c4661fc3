# Install rules and the Debian package. Included at the end of the root
# CMakeLists.txt, after the brambler target exists.
include(GNUInstallDirs)

set(BRAMBLER_PACKAGE_MAINTAINER "BRAMBLER maintainers <brambler@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

# The manual page and the changelog are installed compressed, as Debian's
# policy asks; gzip -n keeps the name and time out, so builds are alike.
find_program(BRAMBLER_GZIP gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
               ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
# The page's heading names the version the project declares, whatever the
# source copy says.
file(READ ${PROJECT_SOURCE_DIR}/brambler.1 manual_page)
string(REGEX REPLACE "\"brambler [0-9.]+\"" "\"brambler ${PROJECT_VERSION}\"" manual_page
       "${manual_page}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/package/brambler.1 CONTENT "${manual_page}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/brambler.1)
set(compressed)
foreach(pair "${PROJECT_BINARY_DIR}/package/brambler.1=brambler.1.gz"
             "${PROJECT_BINARY_DIR}/package/changelog=changelog.gz")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/${to}
    COMMAND ${BRAMBLER_GZIP} -9 -n -c ${from} > ${PROJECT_BINARY_DIR}/package/${to}
    DEPENDS ${from}
    VERBATIM)
  list(APPEND compressed ${PROJECT_BINARY_DIR}/package/${to})
endforeach()
add_custom_target(brambler_docs ALL DEPENDS ${compressed})

install(TARGETS brambler RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/package/brambler.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The examples keep their CR LF line ends and end-of-file marks; the git
# attributes that protect them mean nothing to a user.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN ".gitattributes" EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brambler)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BRAMBLER_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "paged listing and cross reference of BASIC programs saved as text")
set(CPACK_PACKAGE_DESCRIPTION
    "brambler asks at the console for up to ten BASIC programs saved as text, a
destination and a report, and prints a paged source listing, a cross-reference
table of line numbers, names and constants with the lines that use them, or
both, to a printer port, the screen or a disk file.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BRAMBLER_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The C++ runtime the binary links against, as dpkg-shlibdeps finds it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, only to print on the spooler's queues.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libcups2)

include(CPack)
