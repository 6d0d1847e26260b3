# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Installing: the program, and zarvok-export, under libexec/zarvok, the data files under
# share/zarvok, a launcher `zarvok` on PATH that starts it where its data files are (and one for
# zarvok-export), a desktop entry, icons drawn from the title picture, the manual pages and the
# AppStream metadata. A distribution moves the program, the data and the game's launcher with
# the three ZARVOK_INSTALL_* directories (Debian: lib/games/zarvok, share/games/zarvok, games);
# the desktop entry, icons, manual pages and metadata stay where desktops look for them. Windows
# gets a zip instead (scripts/build-windows.sh).
if(ZARVOK_SDL AND NOT WIN32)
  include(GNUInstallDirs)
  set(ZARVOK_ICON_SIZES 128 256 512)
  set(ZARVOK_ICONS)
  foreach(size ${ZARVOK_ICON_SIZES})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icons/${size}/zarvok.png
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
                       COMMAND mkicon ${CMAKE_BINARY_DIR}/epic2.sbm ${size}
                               ${CMAKE_BINARY_DIR}/icons/${size}/zarvok.png
                       DEPENDS mkicon ${CMAKE_BINARY_DIR}/epic2.sbm)
    list(APPEND ZARVOK_ICONS ${CMAKE_BINARY_DIR}/icons/${size}/zarvok.png)
  endforeach()
  add_custom_target(zarvok_icon ALL DEPENDS ${ZARVOK_ICONS})

  set(ZARVOK_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/zarvok CACHE STRING
      "Where the programs go, under the prefix")
  set(ZARVOK_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/zarvok CACHE STRING
      "Where the game's data files go, under the prefix")
  set(ZARVOK_INSTALL_LAUNCHERDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
      "Where the game's launcher goes, under the prefix")
  # The launchers find the rest from where they lie, so the tree can move (cmake --install
  # --prefix).
  foreach(dir PROGRAMDIR DATADIR LAUNCHERDIR)
    if(IS_ABSOLUTE "${ZARVOK_INSTALL_${dir}}")
      set(full_${dir} "${ZARVOK_INSTALL_${dir}}")
    else()
      set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${ZARVOK_INSTALL_${dir}}")
    endif()
  endforeach()
  file(RELATIVE_PATH ZARVOK_DATA_FROM_BIN ${full_LAUNCHERDIR} ${full_DATADIR})
  file(RELATIVE_PATH ZARVOK_PROGRAM_FROM_BIN ${full_LAUNCHERDIR} ${full_PROGRAMDIR}/zarvok)
  configure_file(packaging/zarvok.in ${CMAKE_BINARY_DIR}/launcher/zarvok @ONLY)

  install(TARGETS zarvok RUNTIME DESTINATION ${ZARVOK_INSTALL_PROGRAMDIR})
  install(FILES ${ZARVOK_DATA} DESTINATION ${ZARVOK_INSTALL_DATADIR})
  install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/zarvok DESTINATION ${ZARVOK_INSTALL_LAUNCHERDIR})
  install(FILES packaging/zarvok.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/zarvok.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          RENAME invalid.zarvok.Zarvok.metainfo.xml)
  install(FILES packaging/zarvok.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  foreach(size ${ZARVOK_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/zarvok.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()

  if(ZARVOK_EXPORT)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
      set(full_BINDIR "${CMAKE_INSTALL_BINDIR}")
    else()
      set(full_BINDIR "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
    endif()
    file(RELATIVE_PATH ZARVOK_DATA_FROM_BIN ${full_BINDIR} ${full_DATADIR})
    file(RELATIVE_PATH ZARVOK_EXPORT_FROM_BIN ${full_BINDIR} ${full_PROGRAMDIR}/zarvok-export)
    configure_file(packaging/zarvok-export.in ${CMAKE_BINARY_DIR}/launcher/zarvok-export @ONLY)
    install(TARGETS zarvok-export RUNTIME DESTINATION ${ZARVOK_INSTALL_PROGRAMDIR})
    install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/zarvok-export
            DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES packaging/zarvok-export.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()

  # An install into a fresh prefix, and a start of the launcher from another directory.
  find_program(XVFB Xvfb)
  if(ZARVOK_TESTS AND XVFB)
    add_test(NAME install
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/x_server.sh bash
                     ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install PROPERTIES TIMEOUT 120 LABELS "packaging;window")
  endif()
endif()
