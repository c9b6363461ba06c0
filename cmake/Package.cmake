# A Debian package of the system install: `cpack -G DEB` in the build folder (scripts/package.sh
# does it, and checks the result). Its dependencies are the libraries the programs link, as
# dpkg-shlibdeps finds them; the MIME and desktop databases are brought up to date by the
# triggers of shared-mime-info and desktop-file-utils, which watch the folders the package fills.

set(CPACK_PACKAGE_NAME runwright)
set(CPACK_PACKAGE_VENDOR "The Runwright developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end for chains of command-line tools")
set(CPACK_PACKAGE_INSTALL_DIRECTORY runwright)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Runwright developers <team@runwright.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its platform plugins and SVG support at run time, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
# mimetype lets xdg-open know a preset by the MIME database on a desktop without a file-type
# service of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libfile-mimeinfo-perl, x-terminal-emulator")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The synopsis is the summary above; CPack puts the blank that starts each line of the long
# description, and the "." of an empty one, itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Runwright drives a chain of command-line tools over one input file. Which
tools there are, which options each accepts and how they look on screen is
declared in specification files: the window shows one page per tool with one
control per option, writes a shell script from the choices and runs it,
showing each stage as it goes. The choices are kept in preset files, which
open in Runwright from the file manager.

The package also holds RWLV, a viewer for the logs the tools write, with
find, replace and go to line.")

# Debian keeps a package's change log, compressed, beside its copyright file.
set(RW_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/install-staging/debian/changelog.Debian.gz)
add_custom_command(OUTPUT ${RW_DEBIAN_CHANGELOG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/install-staging/debian
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/resources/debian/changelog > ${RW_DEBIAN_CHANGELOG}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog VERBATIM)
add_custom_target(debianchangelog ALL DEPENDS ${RW_DEBIAN_CHANGELOG})
install(FILES ${RW_DEBIAN_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/runwright)

include(CPack)
