# cmake --install: the game as a desktop installs it. The binary to bin/, the assets to
# share/sideways/ (where the installed binary looks, ../share/sideways beside itself), and
# with the window platform the desktop entry, icons, AppStream metainfo and manual page.
include(GNUInstallDirs)

set(SIDEWAYS_APP_ID "io.github.sideways_game.sideways" CACHE STRING
  "Reverse-DNS id of the desktop entry, icons and metainfo")
set(SIDEWAYS_HOMEPAGE "https://sideways-game.github.io" CACHE STRING
  "The game's site; its screenshots/ (made by scripts/package.sh) are named in the metainfo")
set(SIDEWAYS_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the game, for the metainfo")
set(SIDEWAYS_SYSTEM_FONT_DIR "" CACHE PATH
  "Install the fonts as links into this folder of the system's (the Debian package: fonts-dejavu-core's) instead of copies")

install(TARGETS sideways RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(sideways_data_dir ${CMAKE_INSTALL_DATADIR}/sideways)
if(SIDEWAYS_SYSTEM_FONT_DIR)
  set(font_files_kept PATTERN fonts/* EXCLUDE)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${sideways_data_dir}
  PATTERN README.md EXCLUDE ${font_files_kept})
if(SIDEWAYS_SYSTEM_FONT_DIR)
  # The same files as the system's: relative links, so that the fonts are kept in one place
  # and their licence with them.
  file(GLOB sideways_fonts ${CMAKE_SOURCE_DIR}/assets/fonts/*.ttf)
  file(RELATIVE_PATH font_link_dir ${CMAKE_INSTALL_FULL_DATADIR}/sideways/fonts ${SIDEWAYS_SYSTEM_FONT_DIR})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fontlinks)
  foreach(font IN LISTS sideways_fonts)
    get_filename_component(name ${font} NAME)
    file(CREATE_LINK ${font_link_dir}/${name} ${CMAKE_BINARY_DIR}/fontlinks/${name} SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/fontlinks/${name} DESTINATION ${sideways_data_dir}/fonts)
  endforeach()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sideways)

if(SIDEWAYS_BUILD_SDL)
  set(desktop_dir ${CMAKE_BINARY_DIR}/desktop)
  # The release's date: the commit's, so that the same tree gives the same metainfo.
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} log -1 --format=%cs
    OUTPUT_VARIABLE SIDEWAYS_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT SIDEWAYS_RELEASE_DATE)
    string(TIMESTAMP SIDEWAYS_RELEASE_DATE "%Y-%m-%d" UTC)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/packaging/sideways.desktop.in ${desktop_dir}/${SIDEWAYS_APP_ID}.desktop @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/sideways.metainfo.xml.in
    ${desktop_dir}/${SIDEWAYS_APP_ID}.metainfo.xml @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/sideways.6 ${desktop_dir}/sideways.6 @ONLY)

  # Icons drawn by the asset generator from the game's own car and asphalt.
  set(icon_stamp ${desktop_dir}/icons.stamp)
  add_custom_command(OUTPUT ${icon_stamp}
    COMMAND generate_assets --icons ${desktop_dir}/icons ${SIDEWAYS_APP_ID}
    COMMAND ${CMAKE_COMMAND} -E touch ${icon_stamp}
    DEPENDS generate_assets
    COMMENT "Drawing the desktop icons" VERBATIM)
  find_program(GZIP_EXECUTABLE gzip REQUIRED)
  add_custom_command(OUTPUT ${desktop_dir}/sideways.6.gz
    COMMAND ${GZIP_EXECUTABLE} -9nkf ${desktop_dir}/sideways.6
    DEPENDS ${desktop_dir}/sideways.6 VERBATIM)
  add_custom_target(sideways_desktop_files ALL DEPENDS ${icon_stamp} ${desktop_dir}/sideways.6.gz)

  install(FILES ${desktop_dir}/${SIDEWAYS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${desktop_dir}/${SIDEWAYS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${desktop_dir}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${desktop_dir}/sideways.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
