# cmake -DDIR=... [-DSTAMP=...] -P no_climbing_includes.cmake
# Fails when a source or header under DIR includes with "../": such an
# include reaches a folder past the include roots its library is given
# (folder_library.cmake), so the boundaries would hold for nothing.
file(GLOB_RECURSE sources ${DIR}/*.cpp ${DIR}/*.h)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
  foreach(line IN LISTS lines)
    string(APPEND found "\n${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "an include climbs out of its folder with ../ (include by the folder's path instead):${found}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
