# Writes a copy of a top-level source (IN) for its layer to compile (OUT).
# The #line keeps messages and debug information on the original file; the
# copy's folder, not src/, is where the compiler looks first for "..."
# includes, so the copy sees only its layer's include trees.
file(READ "${IN}" text)
set(text "#line 1 \"${IN}\"\n${text}")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
