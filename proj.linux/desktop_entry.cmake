# Run by `cmake --install`: writes the menu entry from PUDDLESTEP_DESKTOP_IN to
# PUDDLESTEP_DESKTOP_OUT with the installed program's full path (in the
# folder PUDDLESTEP_BINDIR under the prefix) in its Exec line. CMAKE_INSTALL_PREFIX is the prefix being installed to (without
# DESTDIR, which only stages the files).
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/${PUDDLESTEP_BINDIR}/puddlestep")
if(NOT program MATCHES "^[A-Za-z0-9/._+-]+$")
  # A quoted argument, with the desktop entry's escapes: \ " ` $ take a
  # backslash, itself escaped in the file, and % is doubled.
  string(REPLACE "\\" "\\\\\\\\" program "${program}")
  string(REPLACE "\"" "\\\\\"" program "${program}")
  string(REPLACE "`" "\\\\`" program "${program}")
  string(REPLACE "$" "\\\\$" program "${program}")
  string(REPLACE "%" "%%" program "${program}")
  set(program "\"${program}\"")
endif()
file(READ "${PUDDLESTEP_DESKTOP_IN}" entry)
string(REPLACE "@PUDDLESTEP_EXECUTABLE@" "${program}" entry "${entry}")
file(WRITE "${PUDDLESTEP_DESKTOP_OUT}" "${entry}")
