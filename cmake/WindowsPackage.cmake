# The Windows packages: an installer (NSIS) and a portable ZIP, both holding the window
# (orvandel.exe), orvandel-cli.exe and the README in one folder. Made by scripts/package-windows.
install(TARGETS orvandel-cli RUNTIME DESTINATION . COMPONENT programs)
if(TARGET Orvandel)
  install(TARGETS Orvandel RUNTIME DESTINATION . COMPONENT programs)
  set(CPACK_NSIS_INSTALLED_ICON_NAME orvandel.exe)
  # The Start-menu shortcut and, when chosen, the desktop icon, both to the window beside the
  # uninstaller (not in a bin\ folder), removed again by the uninstaller.
  set(CPACK_NSIS_CREATE_ICONS_EXTRA [=[
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Orvandel.lnk" "$INSTDIR\orvandel.exe"
  StrCmp "$INSTALL_DESKTOP" "1" 0 +2
    CreateShortCut "$DESKTOP\Orvandel.lnk" "$INSTDIR\orvandel.exe"]=])
  set(CPACK_NSIS_DELETE_ICONS_EXTRA [=[
  Delete "$SMPROGRAMS\$MUI_TEMP\Orvandel.lnk"
  StrCmp "$INSTALL_DESKTOP" "1" 0 +2
    Delete "$DESKTOP\Orvandel.lnk"]=])
else()
  set(CPACK_NSIS_INSTALLED_ICON_NAME orvandel-cli.exe)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . COMPONENT programs)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Orvandel)
set(CPACK_PACKAGE_VENDOR Orvandel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Joins and splits the history files of weather stations")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Orvandel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Orvandel)
set(CPACK_STRIP_FILES ON)
# Our own NSIS template (cmake/nsis): CMake's, with the programs outside bin\ (see its head).
list(PREPEND CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)

set(CPACK_NSIS_PACKAGE_NAME "Orvandel ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Orvandel ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${ORVANDEL_ICON})
set(CPACK_NSIS_MUI_UNIICON ${ORVANDEL_ICON})
set(CPACK_NSIS_MODIFY_PATH ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The project carries no licence text, so the installer asks the user to agree to none.
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
# A 64-bit installer: the 32-bit stub does not start under a 64-bit-only Wine, and a 64-bit
# program belongs in the 64-bit Program Files.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")

set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
# The NSIS commands above carry quotes: written to CPack's configuration as they stand.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
