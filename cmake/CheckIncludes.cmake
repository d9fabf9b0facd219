# Fails when one of a set of files includes a header it must not see.
# FILES: a file listing the files to scan, one a line; FORBIDDEN: a regular
# expression matched at the start of the included name (e.g. "SDL|GLES");
# RULE: the rule broken, for the message; STAMP: written when the scan passes.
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
  message(FATAL_ERROR "${RULE}:\n${text}")
endif()
file(WRITE "${STAMP}" "")
