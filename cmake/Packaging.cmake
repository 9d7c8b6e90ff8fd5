# The Debian package, built by `cpack` (scripts/package): both programs and their desktop files,
# with the dependencies computed from the shared libraries the programs load.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvandel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvandel developers")
set(CPACK_PACKAGE_CONTACT "The Orvandel developers <maintainers@orvandel.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "merge, split, inspect, export and repair weather-station history files")
# Lines of at most 80 characters, as Debian's package tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Orvandel keeps the history files (history.dat) of WS-2300 and WS-3600
weather stations in order. It merges two history files of the same kind into
one, in time order; copies the records of one calendar year out of a history
file, or splits it into a file per year; and repairs a damaged one into a new
file with its records in minute order, each minute once.

It also looks into a file without changing it (its span, gaps, doubled minutes
and records out of order, and a calendar of where records are missing), and
exports the readings as CSV or JSON Lines, for a spreadsheet or weewx.

Where both files of a merge hold a record for the same minute, only the first
file's record is kept. Every output is written beside its final place and moved
there only when it is complete, so an existing file is never left half-written.

The package holds the window, orvandel, and the command line, orvandel-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders and control files with the modes Debian expects, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://orvandel.example.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt only recommends its platform plugins, but the window cannot open without them; Liberation
# Sans has the metrics the window's layout was designed for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
