# The Debian package of what the build installs: `cpack -G DEB` in a release build. Besides the
# program's files it holds the documents Debian asks of every package: the copyright notice in its
# machine-readable form, made from LICENSE, and the changelog and the manual page, compressed.
include(GNUInstallDirs)
set(docs_dir ${CMAKE_INSTALL_DATADIR}/doc/sorvanta)

# The copyright file gives LICENSE's text as a licence paragraph: each line indented by a space, an
# empty line as " .". MIT is named Expat there, the name Debian's licence list gives that text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(STRIP "${license_text}" license_text)
string(REPLACE "\n" "\n " license_text " ${license_text}")
# Twice, since two empty lines in a row share the line break between them.
foreach(pass 1 2)
  string(REPLACE "\n \n" "\n .\n" license_text "${license_text}")
endforeach()
set(copyright ${CMAKE_CURRENT_BINARY_DIR}/copyright)
file(WRITE ${copyright}
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Sorvanta
Upstream-Contact: Sorvanta maintainers <maintainers@sorvanta.example>
Source: ${SORVANTA_WEB_ADDRESS}

Files: *
Copyright: 2026 Sorvanta maintainers
License: Expat
${license_text}
")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# gzip -9n: the most compression, and no name or time in the header, so the same source always
# makes the same file: data/`name` compressed to `name`.gz in the build folder, installed to
# `destination`.
function(sorvanta_install_compressed name destination)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND gzip -9n --stdout ${PROJECT_SOURCE_DIR}/data/${name} > ${compressed}
                     DEPENDS ${PROJECT_SOURCE_DIR}/data/${name}
                     COMMENT "Compressing ${name}")
  add_custom_target(compressed_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
install(FILES ${copyright} DESTINATION ${docs_dir})
sorvanta_install_compressed(changelog ${docs_dir})
# The manual page of the command line: its options, exit statuses and the report's keys.
sorvanta_install_compressed(sorvanta.1 ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME sorvanta)
set(CPACK_PACKAGE_VENDOR "Sorvanta")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculator for system bets")
# Lines of at most 80 characters, as Debian's tools show the description.
set(CPACK_PACKAGE_DESCRIPTION "Lists every combination of a system bet (k of n events, up to 24) with its
product of odds and its return, and the total return, to the bit. Keeps slips
and exports the bet list as CSV.")
set(CPACK_PACKAGE_CONTACT "Sorvanta maintainers <maintainers@sorvanta.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# The library packages the program needs are read from the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What Qt loads at run time rather than links: the desktop's platform plugin and the SVG icon.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
include(CPack)
