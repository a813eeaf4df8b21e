# The Debian package: `cpack -G DEB` in the build folder (scripts/package does it all). Its
# dependencies come from the shared libraries the programs and the modules actually link, by
# dpkg-shlibdeps, plus the Qt platform plugins, which Qt loads at run time.
file(STRINGS ${CMAKE_SOURCE_DIR}/data/debian/changelog cabecera LIMIT_COUNT 1)
if(NOT cabecera MATCHES "^telvimar \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog must start with the version ${PROJECT_VERSION}: ${cabecera}")
endif()
set(CHANGELOG_GZ ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/data/debian/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CHANGELOG_GZ})
install(FILES data/debian/copyright ${CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telvimar)
set(CPACK_PACKAGE_VENDOR Orvande)
set(CPACK_PACKAGE_CONTACT "Orvande <soporte@telvimar.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mide lo que cuestan las llamadas telefónicas mientras duran")
set(CPACK_PACKAGE_DESCRIPTION
    "Telvimar cuenta los pasos de contador que cuesta cada llamada telefónica
mientras dura: los pasos iniciales del tramo horario en vigor y uno más al
final de cada ciclo, convertidos en dinero con el precio del paso y el IVA.
Vigila las conexiones de acceso telefónico de NetworkManager o la portadora
del módem, guarda los totales de cada conexión por periodos de facturación y
anota cada llamada en un archivo de llamadas.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://telvimar.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# The Wayland platform: used only where the session has no XWayland (with it, telvimar runs on X).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
