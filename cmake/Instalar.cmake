# What `cmake --install` puts where a Linux desktop looks for it: the three programs, the sound
# and chart modules, the menu entry with its icon, the AppStream metainfo and the manual pages.
set(TELVIMAR_ID example.telvimar.Telvimar)

# Installed programs are always stripped, as with --strip: their debug information names the
# source and build folders, which the machine they run on does not have. Debug in build/.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS telvimar telvimar-cli telvimar-ras RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A module is read, never run: no execute bit.
install(TARGETS telvimar_sonido telvimar_grafico LIBRARY DESTINATION ${TELVIMAR_DIR_MODULOS}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(FILES data/${TELVIMAR_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release named in the metainfo is the build's own version.
configure_file(data/${TELVIMAR_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${TELVIMAR_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TELVIMAR_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The program's own picture: as drawn, and as PNG in the sizes menus and docks ask for.
set(ICONO_SVG ${CMAKE_SOURCE_DIR}/resources/imagenes/telvimar.svg)
install(FILES ${ICONO_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TELVIMAR_ID}.svg)
set(ICONOS_PNG)
foreach(lado IN ITEMS 16 22 24 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/iconos/${lado}/${TELVIMAR_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/iconos/${lado}
    COMMAND dibuja_png --lado ${lado} ${ICONO_SVG} ${png}
    DEPENDS dibuja_png ${ICONO_SVG} VERBATIM)
  list(APPEND ICONOS_PNG ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lado}x${lado}/apps)
endforeach()
add_custom_target(iconos ALL DEPENDS ${ICONOS_PNG})

# The manual pages are written in scdoc (data/man/*.scd) and installed compressed.
find_program(SCDOC scdoc REQUIRED)
set(PAGINAS_MAN)
foreach(programa IN ITEMS telvimar telvimar-cli telvimar-ras)
  set(fuente ${CMAKE_SOURCE_DIR}/data/man/${programa}.1.scd)
  set(pagina ${CMAKE_BINARY_DIR}/man/${programa}.1)
  add_custom_command(OUTPUT ${pagina}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "\"$1\" < \"$2\" > \"$3\"" sh ${SCDOC} ${fuente} ${pagina}
    COMMAND gzip -9nf ${pagina}
    DEPENDS ${fuente} VERBATIM)
  list(APPEND PAGINAS_MAN ${pagina}.gz)
endforeach()
add_custom_target(paginas_man ALL DEPENDS ${PAGINAS_MAN})
install(FILES ${PAGINAS_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
