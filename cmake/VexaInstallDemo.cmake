# Runs when the project is installed (see VexaInstall.cmake): links in the
# demo's folder to the installed program and libraries, relative so that the
# tree can be staged (DESTDIR) and moved, and the menu entry naming the
# demo's link to the program by its full path.
foreach(target IN LISTS VEXA_DEMO_LINKS)
  get_filename_component(name "${target}" NAME)
  file(RELATIVE_PATH relative "${VEXA_DEMO_DIR}" "${target}")
  set(link "$ENV{DESTDIR}${VEXA_DEMO_DIR}/${name}")
  message(STATUS "Installing: ${link} -> ${relative}")
  file(CREATE_LINK "${relative}" "${link}" SYMBOLIC)
endforeach()

set(program "${VEXA_DEMO_DIR}/vexa-register")
# Inside the entry's quotes these would need escapes of their own.
foreach(character "\"" "`" "$" "\\")
  string(FIND "${program}" "${character}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "The menu entry cannot name a program whose path holds ${character}: ${program}")
  endif()
endforeach()
string(REPLACE "%" "%%" VEXA_DEMO_PROGRAM "${program}")
configure_file("${VEXA_DESKTOP_TEMPLATE}" "${VEXA_DESKTOP_FILE}" @ONLY)
