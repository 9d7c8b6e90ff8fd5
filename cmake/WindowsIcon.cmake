# The program's icon for Windows, made from the SVG at build time: PNGs of the usual sizes
# (librsvg) packed into one .ico (icoutils).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(ORVANDEL_ICON ${PROJECT_BINARY_DIR}/orvandel.ico)
set(orvandel_icon_source ${PROJECT_SOURCE_DIR}/data/org.example.Orvandel.svg)
set(orvandel_icon_pngs)
foreach(size 16 24 32 48 64)
  set(png ${PROJECT_BINARY_DIR}/icon/orvandel-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icon
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${orvandel_icon_source}
    DEPENDS ${orvandel_icon_source} VERBATIM)
  list(APPEND orvandel_icon_pngs ${png})
endforeach()
# The largest size is kept as PNG inside the .ico, as Windows allows: a bitmap would be 256 KiB.
set(orvandel_icon_large ${PROJECT_BINARY_DIR}/icon/orvandel-256.png)
add_custom_command(OUTPUT ${orvandel_icon_large}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icon
  COMMAND ${RSVG_CONVERT} -w 256 -h 256 -o ${orvandel_icon_large} ${orvandel_icon_source}
  DEPENDS ${orvandel_icon_source} VERBATIM)
add_custom_command(OUTPUT ${ORVANDEL_ICON}
  COMMAND ${ICOTOOL} --create --output=${ORVANDEL_ICON} ${orvandel_icon_pngs} --raw=${orvandel_icon_large}
  DEPENDS ${orvandel_icon_pngs} ${orvandel_icon_large} VERBATIM)
add_custom_target(orvandel_icon DEPENDS ${ORVANDEL_ICON})
