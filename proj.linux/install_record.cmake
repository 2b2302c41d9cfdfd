# Run by `cmake --install` twice, so that bin/puddlestep-uninstall can later
# take away exactly what this install put under the prefix, without the
# build folder:
#   PUDDLESTEP_RECORD_STEP "before"  (first) notes which of the folders in
#       PUDDLESTEP_INSTALL_DIRS (relative to the prefix; "." the prefix
#       itself) do not exist yet: those the install creates.
#   PUDDLESTEP_RECORD_STEP "after"   (last) writes share/puddlestep/
#       installed-files.txt: "f <path>" for every file installed, then
#       "d <path>" for every folder created, the deepest first. A folder
#       that an earlier install created and this one finds stays in the list.
# Paths are relative to the prefix, so the list holds for wherever the
# installed tree is (and for spaces or any script in its path); DESTDIR
# only stages the files.
get_filename_component(puddlestep_prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(puddlestep_list "${puddlestep_prefix}/share/puddlestep/installed-files.txt")

if(PUDDLESTEP_RECORD_STEP STREQUAL "before")
  set(PUDDLESTEP_CREATED_DIRS "")
  foreach(dir IN LISTS PUDDLESTEP_INSTALL_DIRS)
    if(NOT IS_DIRECTORY "${puddlestep_prefix}/${dir}")
      list(APPEND PUDDLESTEP_CREATED_DIRS "${dir}")
    endif()
  endforeach()
  if(EXISTS "${puddlestep_list}")
    file(STRINGS "${puddlestep_list}" earlier REGEX "^d ")
    foreach(line IN LISTS earlier)
      string(SUBSTRING "${line}" 2 -1 dir)
      list(APPEND PUDDLESTEP_CREATED_DIRS "${dir}")
    endforeach()
  endif()
  list(REMOVE_DUPLICATES PUDDLESTEP_CREATED_DIRS)
elseif(PUDDLESTEP_RECORD_STEP STREQUAL "after")
  set(lines "")
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    file(RELATIVE_PATH relative "${puddlestep_prefix}" "${file}")
    string(APPEND lines "f ${relative}\n")
  endforeach()
  # Deepest first: a folder is removed after the folders inside it.
  set(by_depth "")
  foreach(dir IN LISTS PUDDLESTEP_CREATED_DIRS)
    # Keys of four digits, so that they sort as numbers: "." 1000, "bin"
    # 1001, "share/doc" 1002, ...
    string(REGEX REPLACE "[^/]" "" slashes "${dir}")
    string(LENGTH "${slashes}" depth)
    if(NOT dir STREQUAL ".")
      math(EXPR depth "${depth} + 1")
    endif()
    math(EXPR key "1000 + ${depth}")
    list(APPEND by_depth "${key}|${dir}")
  endforeach()
  list(SORT by_depth ORDER DESCENDING)
  foreach(entry IN LISTS by_depth)
    string(REGEX REPLACE "^[0-9]+\\|" "" dir "${entry}")
    string(APPEND lines "d ${dir}\n")
  endforeach()
  file(WRITE "${puddlestep_list}" "${lines}")
  message(STATUS "Installing: ${puddlestep_list}")
endif()
