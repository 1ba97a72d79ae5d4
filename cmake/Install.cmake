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
    REGEX "/resources/[^/]*\\.txt$")

# The font stays the system's own: the installed name links to the font package's file (and its
# licence), and the .deb depends on that package instead of carrying a second copy.
foreach(pair "Cornerstone Regular.ttf|${PARVOX_FONT_SOURCE}" "Cornerstone Regular.LICENSE.txt|${PARVOX_FONT_LICENCE}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 link_name)
  list(GET pair 1 link_target)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PARVOX_DATA_DIR}/${link_name}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PARVOX_DATA_DIR}\")
    file(CREATE_LINK \"${link_target}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Linking: \${link} -> ${link_target}\")")
endforeach()

set(PARVOX_BIN_TO_PREFIX "..")
configure_file("${CMAKE_SOURCE_DIR}/packaging/parvox.in" "${CMAKE_BINARY_DIR}/packaging/parvox" @ONLY)
install(PROGRAMS "${CMAKE_BINARY_DIR}/packaging/parvox" DESTINATION "${PARVOX_LAUNCHER_DIR}")

install(FILES "${CMAKE_SOURCE_DIR}/packaging/${PARVOX_APP_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/${PARVOX_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
foreach(size IN ITEMS 32 48 64 128 256)
  install(FILES "${CMAKE_BINARY_DIR}/icons/${size}/${PARVOX_APP_ID}.png"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps"
    OPTIONAL)
endforeach()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "parvox")
set(CPACK_PACKAGE_VENDOR "The Parvox developers")
set(CPACK_PACKAGE_CONTACT "The Parvox developers <parvox@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arcade game: fly a tiny ship through the human body and shoot the viruses")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${PARVOX_FONT_PACKAGE}")
include(CPack)
