# The Windows packages: an installer (NSIS) and a portable ZIP, both holding orvandel-cli.exe
# and the README. Made by scripts/package-windows.
install(TARGETS orvandel-cli RUNTIME DESTINATION . COMPONENT cli)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . COMPONENT cli)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Orvandel)
set(CPACK_PACKAGE_VENDOR Orvandel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Joins and splits the history files of weather stations")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Orvandel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Orvandel)
set(CPACK_STRIP_FILES ON)

set(CPACK_NSIS_PACKAGE_NAME "Orvandel ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Orvandel ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${ORVANDEL_ICON})
set(CPACK_NSIS_MUI_UNIICON ${ORVANDEL_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME orvandel-cli.exe)
set(CPACK_NSIS_MODIFY_PATH ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer: the 32-bit stub does not start under a 64-bit-only Wine, and a 64-bit
# program belongs in the 64-bit Program Files.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")

set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
include(CPack)
