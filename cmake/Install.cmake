# How Kettlefern is installed and packaged: the binary, its content, the
# desktop entry, the icons, the AppStream metainfo, the manual page, the
# licence and the docs (`cmake --install`, `make install PREFIX=...`). The
# Debian package (debian/, `make deb`) installs through the same rules.
#
# The binary goes to PREFIX/games when the prefix is /usr at install time
# (where Debian keeps games), else to GNUInstallDirs' bindir (PREFIX/bin). The
# content goes to PREFIX/share/kettlefern, which is ../share/kettlefern from
# either: that is how an installed, staged or moved binary finds it.
include(GNUInstallDirs)

set(KF_APP_ID ru.ovenmoth.kettlefern)
set(KF_RELEASE_DATE 2026-12-24)
set(KF_INSTALL_GAMESDIR games CACHE STRING "Folder of the binary, below the prefix, when the prefix is /usr")
set(KF_SCREENSHOT_URL "" CACHE STRING
    "https:// folder where dist/screenshots is published; empty leaves the screenshots out of the metainfo")
set(KF_DIST ${CMAKE_SOURCE_DIR}/dist)
set(KF_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

# Only a binary still in its build folder may fall back to the source tree's
# content (app/main.cpp, findContent).
if(KF_SOURCE_CONTENT)
  target_compile_definitions(kettlefern PRIVATE KF_BUILD_DIR="$<TARGET_FILE_DIR:kettlefern>")
endif()

# The binary. Its folder depends on the prefix the install runs with (a
# CPack or `cmake --install --prefix` run may differ from the configured one),
# so it is chosen at install time.
set(kf_install_binary [[
  set(kf_bindir "@CMAKE_INSTALL_BINDIR@")
  string(REGEX REPLACE "/+$" "" kf_prefix "${CMAKE_INSTALL_PREFIX}")
  if(kf_prefix STREQUAL "/usr")
    set(kf_bindir "@KF_INSTALL_GAMESDIR@")
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${kf_bindir}" TYPE PROGRAM
       FILES "$<TARGET_FILE:kettlefern>")
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "@CMAKE_STRIP@" "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${kf_bindir}/kettlefern")
  endif()
]])
string(CONFIGURE "${kf_install_binary}" kf_install_binary @ONLY)
install(CODE "${kf_install_binary}")

install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kettlefern)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md ${KF_DIST}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${KF_DIST}/${KF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/content/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME kettlefern.svg)

# The metainfo. AppStream takes screenshots only as web addresses, so they are
# listed once the pictures in dist/screenshots are published somewhere.
function(kf_metainfo out url)
  set(KF_SCREENSHOTS_XML "")
  if(url)
    string(REGEX REPLACE "/+$" "" url "${url}")
    string(APPEND url "/")
    string(CONCAT KF_SCREENSHOTS_XML
      "  <screenshots>\n"
      "    <screenshot type=\"default\">\n"
      "      <caption>The main menu</caption>\n"
      "      <image>${url}menu.png</image>\n"
      "    </screenshot>\n"
      "    <screenshot>\n"
      "      <caption>The first room of the story</caption>\n"
      "      <image>${url}story.png</image>\n"
      "    </screenshot>\n"
      "  </screenshots>\n")
  endif()
  configure_file(${KF_DIST}/${KF_APP_ID}.metainfo.xml.in ${out} @ONLY)
endfunction()
kf_metainfo(${KF_DIST_OUT}/${KF_APP_ID}.metainfo.xml "${KF_SCREENSHOT_URL}")
# The same with screenshots, only for checking that such a file validates.
kf_metainfo(${KF_DIST_OUT}/check/${KF_APP_ID}.metainfo.xml "https://example.org/kettlefern/screenshots")
install(FILES ${KF_DIST_OUT}/${KF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, compressed as Debian wants it.
find_program(KF_GZIP gzip REQUIRED)
set(kf_man ${KF_DIST_OUT}/kettlefern.6.gz)
add_custom_command(OUTPUT ${kf_man}
  COMMAND ${CMAKE_COMMAND} -E copy ${KF_DIST}/kettlefern.6 ${KF_DIST_OUT}/kettlefern.6
  COMMAND ${KF_GZIP} -9nf ${KF_DIST_OUT}/kettlefern.6
  DEPENDS ${KF_DIST}/kettlefern.6 VERBATIM)
install(FILES ${kf_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The PNG icons, drawn from the SVG one.
find_program(KF_RSVG_CONVERT rsvg-convert)
set(kf_icons)
if(KF_RSVG_CONVERT)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${KF_DIST_OUT}/icons/${size}x${size}/kettlefern.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KF_DIST_OUT}/icons/${size}x${size}
      COMMAND ${KF_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/content/icon.svg
      DEPENDS ${CMAKE_SOURCE_DIR}/content/icon.svg VERBATIM)
    list(APPEND kf_icons ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert (librsvg2-bin) is missing: no PNG icons; run make deps")
endif()
add_custom_target(kf_dist ALL DEPENDS ${kf_man} ${kf_icons})

# The installed game, checked: a staged install runs from elsewhere on its own
# content, the metadata validate. The Debian package (debian/, `make deb`) is
# checked on its own by `make deb-check`.
if(BUILD_TESTING)
  add_test(NAME install-staged
    COMMAND ${CMAKE_SOURCE_DIR}/tests/dist/staged_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  add_test(NAME dist-metadata
    COMMAND ${CMAKE_SOURCE_DIR}/tests/dist/metadata.sh $<TARGET_FILE:kettlefern> ${KF_DIST}
      ${KF_DIST_OUT})
  set_tests_properties(install-staged PROPERTIES RESOURCE_LOCK kf_install
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endif()
