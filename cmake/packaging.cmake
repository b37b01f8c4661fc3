# Install rules and the Debian package. Included at the end of the root
# CMakeLists.txt, after the brambler target exists.
include(GNUInstallDirs)

install(TARGETS brambler RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/brambler.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The examples keep their CR LF line ends and end-of-file marks; the git
# attributes that protect them mean nothing to a user.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN ".gitattributes" EXCLUDE)

set(BRAMBLER_PACKAGE_MAINTAINER "BRAMBLER maintainers <brambler@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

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

include(CPack)
