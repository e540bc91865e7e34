# `cpack -G DEB` in the build directory makes vokri_VERSION-1_ARCH.deb from
# the install rules: programs in /usr/bin, the font in /usr/share/vokri,
# man pages, licence notes in /usr/share/doc/vokri.

set(VOKRI_MAINTAINER "vokri maintainers <maintainers@vokri.invalid>" CACHE STRING
    "The Debian package's Maintainer field (cmake -DVOKRI_MAINTAINER='Name <address>')")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vokri)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VOKRI_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "view and print Korean text written on Japanese DOS/V PCs")
set(CPACK_PACKAGE_DESCRIPTION
    "vokri pages through Korean (Hangul) text from Japanese DOS/V PCs and HP
100LX/200LX palmtops in a terminal: Shift_JIS text with Hangul between on/off
markers, texts made only of Hangul font codes, KS C 5601 (EUC-KR) text and
plain Shift_JIS. It paints Hangul from a 16-dot font (a default one, made
from GNU Unifont, is included) and prints to ESC/P and NEC PC-PR201 24-pin
printers. vokri-sim runs the same system on a scripted emulated PC.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the programs link (dpkg-shlibdeps, dpkg-dev),
# and what they open at run time: vokri-preview draws the printers' own
# characters from xfonts-base's jiskan24 and 12x24rk.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xfonts-base")
# Printing without VOKRI_PRN goes through lp.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Directories 0755 whatever the umask (files have their install modes).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_dirs.cmake)

include(CPack)
