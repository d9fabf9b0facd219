# Fails when a file of a layer includes a header the layer must not see.
# FILES: a file listing the files to scan, one a line; FORBIDDEN: a regular
# expression for the header names (e.g. "SDL|GLES2|EGL"); LAYER: the layer's
# name for the message; STAMP: written when the scan passes.
file(STRINGS "${FILES}" files)
set(faults "")
foreach(f IN LISTS files)
  if(NOT EXISTS "${f}")
    continue()
  endif()
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${FORBIDDEN})")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND faults "  ${f}: ${line}")
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${LAYER} must not include platform headers (only src/platform talks to SDL and GL ES):\n${text}")
endif()
file(WRITE "${STAMP}" "")
