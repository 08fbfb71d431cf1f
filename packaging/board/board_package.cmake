# The board's Debian package, pondix-board: the server, its check program with the mesh reader
# and the art the check reads, the systemd service with its options file, the manual page, the
# copyright and changelog. It holds nothing that needs X, GL or sound. Included by the packaging
# folder before CPack, as the install component `board`, which a plain `cmake --install` leaves out
# (`cmake --install BUILD --component board` installs it).
#
# Installed, pondix-board lies in <prefix>/bin, pondix-check and the mesh reader in
# <prefix>/libexec/pondix-board, the art in <prefix>/share/pondix-board; the board finds the
# check and the art from its own folder (board/check_places.h), the check finds the mesh reader
# beside itself.
set(PONDIX_BOARD_RELEASE_DATE 2026-12-18)
set(PONDIX_BOARD_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/pondix-board)
set(board_dir ${CMAKE_CURRENT_LIST_DIR})
set(board_out ${CMAKE_CURRENT_BINARY_DIR}/board)

install(TARGETS pondix-check pondix-mesh-reader RUNTIME DESTINATION libexec/pondix-board
        COMPONENT board EXCLUDE_FROM_ALL)
# The check builds the playfield from the meshes and their textures; sounds it never plays.
install(DIRECTORY ${PONDIX_BIN_DIR}/ DESTINATION share/pondix-board COMPONENT board EXCLUDE_FROM_ALL
  FILES_MATCHING PATTERN "*.x" PATTERN "*.bmp")

# The service, its options file and the manual page name installed paths, which are known only
# at install time (`cmake --install --prefix DIR`, or CPack's /usr): the page's version and date
# are filled in now, the paths by install_board_files.cmake then.
configure_file(${board_dir}/pondix-board.8.in ${board_out}/pondix-board.8.in @ONLY)
configure_file(${board_dir}/pondix-board.service.in ${board_out}/pondix-board.service.in COPYONLY)
configure_file(${board_dir}/install_board_files.cmake.in ${board_out}/install_board_files.cmake
               @ONLY)
pondix_gzip(${board_dir}/changelog ${board_out}/changelog.gz)
add_custom_target(pondix_board_packaging_files ALL DEPENDS ${board_out}/changelog.gz)
install(SCRIPT ${board_out}/install_board_files.cmake COMPONENT board EXCLUDE_FROM_ALL)
install(FILES ${board_out}/installed/pondix-board.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8
        COMPONENT board EXCLUDE_FROM_ALL)
install(FILES ${board_dir}/../copyright ${board_out}/changelog.gz
        DESTINATION ${PONDIX_BOARD_DOC_DIR} COMPONENT board EXCLUDE_FROM_ALL)

# Its control data: the options file is the operator's (a conffile), and the package's own words.
file(CONFIGURE OUTPUT ${board_out}/conffiles CONTENT "/etc/default/pondix-board\n")
set(CPACK_DEBIAN_BOARD_PACKAGE_NAME pondix-board)
set(CPACK_DEBIAN_BOARD_PACKAGE_SECTION net)
set(CPACK_DEBIAN_BOARD_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_BOARD_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_BOARD_PACKAGE_RECOMMENDS "")
set(CPACK_DEBIAN_BOARD_PACKAGE_CONTROL_EXTRA ${board_out}/conffiles)
string(JOIN "\n" CPACK_DEBIAN_BOARD_DESCRIPTION
  "high-score board for Pondix that plays every game again"
  "pondix-board serves a shared high-score board for the arcade game Pondix"
  "over HTTP. Players send the recording of a game, not a score: the board"
  "plays every recording again with the game's own rules in a child process"
  "with limits, works out score, energy and time itself, and lists the game"
  "with a link that plays it in the browser."
  ""
  "It keeps the board in SQLite, or in PostgreSQL for several board processes,"
  "and comes with a systemd service. It needs no display, GL or sound library.")
