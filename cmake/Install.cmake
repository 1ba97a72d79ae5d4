# Installing the game: the binary, its data, a launcher that runs it in the player's own
# folder, the desktop entry, icons and AppStream data; CPack turns the same into a .deb.
include(GNUInstallDirs)

set(PARVOX_LAUNCHER_DIR "games")
set(PARVOX_LIBEXEC_DIR "lib/games/parvox")
set(PARVOX_DATA_DIR "share/games/parvox")
set(PARVOX_APP_ID "org.parvox.Parvox")

install(TARGETS parvox RUNTIME DESTINATION "${PARVOX_LIBEXEC_DIR}")

# Only the data the build made; never a score or a save left in the run folder by a test game.
install(DIRECTORY "${PARVOX_RUN_DIR}/"
  DESTINATION "${PARVOX_DATA_DIR}"
  FILES_MATCHING
    PATTERN "*.png"
    PATTERN "*.wav"
    REGEX "/resources/[^/]*\\.txt$"
    REGEX "/resources/demo\\.replay$")

# The font stays the system's own: the installed name links to the font package's file (and its
# licence), and the .deb depends on that package instead of carrying a second copy. The links are
# relative, worked out at install time from the prefix the files go to.
foreach(pair "Cornerstone Regular.ttf|${PARVOX_FONT_SOURCE}" "Cornerstone Regular.LICENSE.txt|${PARVOX_FONT_LICENCE}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 link_name)
  list(GET pair 1 link_target)
  install(CODE "
    set(data_dir \"\${CMAKE_INSTALL_PREFIX}/${PARVOX_DATA_DIR}\")
    file(RELATIVE_PATH target \"\${data_dir}\" \"${link_target}\")
    set(link \"\$ENV{DESTDIR}\${data_dir}/${link_name}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${data_dir}\")
    file(CREATE_LINK \"\${target}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Linking: \${link} -> \${target}\")")
endforeach()

# The translations go where gettext looks for them; the launcher names the folder, relative to its prefix.
set(PARVOX_LOCALE_DIR "${CMAKE_INSTALL_LOCALEDIR}")
foreach(language IN LISTS PARVOX_LANGUAGES)
  install(FILES "${PARVOX_RUN_DIR}/locale/${language}/LC_MESSAGES/parvox.mo"
    DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES")
endforeach()

set(PARVOX_BIN_TO_PREFIX "..")
configure_file("${CMAKE_SOURCE_DIR}/packaging/parvox.in" "${CMAKE_BINARY_DIR}/packaging/parvox" @ONLY)
install(PROGRAMS "${CMAKE_BINARY_DIR}/packaging/parvox" DESTINATION "${PARVOX_LAUNCHER_DIR}")

install(FILES "${CMAKE_SOURCE_DIR}/packaging/${PARVOX_APP_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
configure_file("${CMAKE_SOURCE_DIR}/packaging/${PARVOX_APP_ID}.metainfo.xml.in"
  "${CMAKE_BINARY_DIR}/packaging/${PARVOX_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/${PARVOX_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
foreach(size IN ITEMS 32 48 64 128 256)
  install(FILES "${CMAKE_BINARY_DIR}/icons/${size}/${PARVOX_APP_ID}.png"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps"
    OPTIONAL)
endforeach()

# The project has no mail address of its own: "invalid" is the reserved name that says so, and the
# lintian override beside the package gives the same reason.
set(PARVOX_MAINTAINER "The Parvox developers <parvox@invalid>")

# The documents Debian asks of every package: the licences, the changelog and the manual page, the
# last two compressed without a name or time stamp so the package builds the same twice.
set(PARVOX_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/parvox")
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" licence)
string(FIND "${licence}" "Permission is hereby granted" licence_start)
string(SUBSTRING "${licence}" ${licence_start} -1 licence)
string(STRIP "${licence}" licence)
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " PARVOX_LICENCE_TEXT " ${licence}")
configure_file("${CMAKE_SOURCE_DIR}/packaging/copyright.in" "${CMAKE_BINARY_DIR}/packaging/copyright" @ONLY)

execute_process(COMMAND date -u -R -d "${PARVOX_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE PARVOX_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog.in" "${CMAKE_BINARY_DIR}/packaging/changelog" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/parvox.6.in" "${CMAKE_BINARY_DIR}/packaging/parvox.6" @ONLY)
set(compressed_docs)
foreach(doc changelog parvox.6)
  set(doc_file "${CMAKE_BINARY_DIR}/packaging/${doc}")
  add_custom_command(OUTPUT "${doc_file}.gz"
    COMMAND gzip -9nkf "${doc_file}"
    DEPENDS "${doc_file}"
    VERBATIM)
  list(APPEND compressed_docs "${doc_file}.gz")
endforeach()
add_custom_target(parvox_docs ALL DEPENDS ${compressed_docs})

install(FILES "${CMAKE_BINARY_DIR}/packaging/copyright" "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  DESTINATION "${PARVOX_DOC_DIR}")
install(FILES "${CMAKE_BINARY_DIR}/packaging/parvox.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/lintian-overrides"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME parvox)

# One package, data included: the pictures and sounds come to about 4 MB, are made by this build's
# own tool and must match the game's version exactly, so a separate architecture-independent data
# package would save the archive little and cost every player a second package.
# The package is the project's own (native): its version is the project's, with no Debian revision.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "parvox")
set(CPACK_PACKAGE_VENDOR "The Parvox developers")
set(CPACK_PACKAGE_CONTACT "${PARVOX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arcade game: fly a tiny ship through the human body and shoot the viruses")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${CMAKE_SOURCE_DIR}/packaging/description.txt")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${PARVOX_FONT_PACKAGE}")
include(CPack)
