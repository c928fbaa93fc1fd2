# The Debian package (cpack -G DEB). It installs under /usr; the programs
# find their data through where they are installed, so it runs from any
# directory.
set(KAVEX_PACKAGE kavex-calculators)
set(KAVEX_MAINTAINER "Kavex calculators authors <authors@kavex.example>" CACHE STRING
    "Maintainer named in the Debian package")

# The package's copyright file, in Debian's machine-readable form, made from
# LICENSE so the two cannot drift apart.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${license_text}")
set(license_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" license_body "${license_text}")
string(STRIP "${license_body}" license_body)
string(REGEX REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REGEX REPLACE "\n" "\n " license_body "${license_body}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${KAVEX_PACKAGE}

Files: *
Copyright: ${license_holder}
License: Expat
 ${license_body}
")
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${KAVEX_PACKAGE})

# The changelog a Debian package carries; the version is native (no Debian
# revision), so it is changelog.gz.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
execute_process(COMMAND ${GZIP} -9n -c ${CMAKE_BINARY_DIR}/changelog OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz
                RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "gzip of the changelog failed: ${zipped}")
endif()
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${KAVEX_PACKAGE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KAVEX_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KAVEX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "heater sizing worksheet and RTD resistance tables for the terminal")
set(CPACK_PACKAGE_DESCRIPTION
"Two full-screen engineering calculators for 80x25 text terminals.
watt (Heater Sizer) estimates the heater power a device needs from a
worksheet of warmup, convection, conduction, radiation and process heat
requirements, with material look-ups and unit conversion.
rtd (Ohmtable) computes resistance/temperature tables of platinum, copper,
nickel and nickel-iron RTD sensors from a catalogue, with custom R0 and
Callendar-Van Dusen or ITS-90 coefficients, and prints them.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KAVEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
