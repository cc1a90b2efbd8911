# Install layout and the Debian package (cpack -G DEB, through tools/package.sh).
#   bin/gravelight, share/gravelight/{scripts,scriptLib,media} (the staged game folder, generated
#   media included), the menu entry, the icon in the hicolor theme, AppStream metainfo and the
#   manual page. The executable finds share/gravelight from bin/, so any prefix works.
include(GNUInstallDirs)

# The desktop and AppStream id.
set(ZEM_APP_ID org.ferngrove.gravelight)
set(ZEM_HOMEPAGE "https://ferngrove.example/gravelight" CACHE STRING "Home page (the screenshot is below it)")
set(ZEM_RELEASE_DATE "2026-12-31" CACHE STRING "Date of this version's release (AppStream)")
set(ZEM_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(ZEM_STAGE ${CMAKE_BINARY_DIR}/game)
set(ZEM_DATA ${CMAKE_INSTALL_DATADIR}/gravelight)

install(TARGETS gravelight RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The font is Debian's (fonts-dejavu-core): linked, not copied.
install(DIRECTORY ${ZEM_STAGE}/scripts ${ZEM_STAGE}/scriptLib ${ZEM_STAGE}/media DESTINATION ${ZEM_DATA}
  PATTERN icon EXCLUDE PATTERN DejaVuSans.ttf EXCLUDE)
install(CODE "
  set(font \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZEM_DATA}/media/fonts/DejaVuSans.ttf\")
  set(target /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  # Inside /usr a relative link (Debian's rule for links within one top-level folder).
  if(\"\${CMAKE_INSTALL_PREFIX}\" STREQUAL /usr AND \"${ZEM_DATA}\" STREQUAL share/gravelight)
    set(target ../../../fonts/truetype/dejavu/DejaVuSans.ttf)
  endif()
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZEM_DATA}/media/fonts\")
  file(CREATE_LINK \${target} \"\${font}\" SYMBOLIC)
  message(STATUS \"Installing: \${font} -> \${target}\")")

# Exec names the installed executable: a desktop session's PATH may lack /usr/games.
set(ZEM_EXEC ${CMAKE_INSTALL_FULL_BINDIR}/gravelight)
configure_file(${ZEM_PACKAGING}/gravelight.desktop.in ${CMAKE_BINARY_DIR}/packaging/${ZEM_APP_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZEM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${ZEM_STAGE}/media/icon/gravelight-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME gravelight.png)
endforeach()
configure_file(${ZEM_PACKAGING}/gravelight.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${ZEM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZEM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page from --help, remade when the executable changes.
set(ZEM_MANPAGE ${CMAKE_BINARY_DIR}/packaging/gravelight.6.gz)
add_custom_command(OUTPUT ${ZEM_MANPAGE}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/gen_manpage.sh $<TARGET_FILE:gravelight> gravelight "Gravelight Supper" ${ZEM_MANPAGE}
  DEPENDS gravelight ${CMAKE_SOURCE_DIR}/tools/gen_manpage.sh VERBATIM)
add_custom_target(manpage ALL DEPENDS ${ZEM_MANPAGE})
install(FILES ${ZEM_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Debian's documentation files of the package.
set(ZEM_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${ZEM_CHANGELOG}
  COMMAND gzip -9n -c ${ZEM_PACKAGING}/changelog > ${ZEM_CHANGELOG}
  DEPENDS ${ZEM_PACKAGING}/changelog VERBATIM)
add_custom_target(package-docs ALL DEPENDS ${ZEM_CHANGELOG})
install(FILES ${ZEM_PACKAGING}/copyright ${ZEM_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gravelight)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gravelight)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ferngrove Studio <games@ferngrove.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "restaurant time-management game")
set(CPACK_PACKAGE_DESCRIPTION "Seat each waiting group at a table that fits, send the waiter to take
orders, serve and clear, and keep guests who cannot stand each other apart
before a fight breaks out. Two restaurants with four evenings each, spells,
a shop, three save slots and high scores; English and German.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZEM_HOMEPAGE})
# The libraries' packages come from the binary (dpkg-shlibdeps); the font is linked, not linked to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# core.openURL hands links to xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
