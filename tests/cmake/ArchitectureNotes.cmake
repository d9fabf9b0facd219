# Holds docs/ARCHITECTURE.md to what a reader can check (cmake -P):
#
# - every path of the checkout it names exists: a name in backticks with a
#   "/" is a path from the checkout's root (a file or a folder), and so is
#   any src/, tests/, tools/, bench/, cmake/, fuzz/, packaging/, assets/,
#   docs/ or .ci/ path in its text, in backticks or not;
# - every file name in backticks (a name ending in a source, script, data or
#   picture extension, without a "/") is the name of a file of the checkout;
# - a name in backticks stays on one line (so that it can be checked);
# - every link to a section (#anchor) finds its heading, in the notes and in
#   README.md, and every section (## and ###) but the contents themselves
#   is listed in the contents;
# - the notes describe the code as it stands: no stale "stand-in" notes.
#
# Names in backticks that hold a blank, a placeholder (<...>, *, ...), a
# URL or an absolute path are not checked. Files the game writes at run time
# are written in quotes.
#
# In: SOURCE, the checkout.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE)
  message(FATAL_ERROR "ArchitectureNotes.cmake: SOURCE (the checkout) is not set")
endif()
set(notes ${SOURCE}/docs/ARCHITECTURE.md)
if(NOT EXISTS ${notes})
  message(FATAL_ERROR "${notes} is missing")
endif()

# The file names of the checkout, for the names without a folder (the build
# folders and .git left out).
set(names "")
foreach(top src tests tools bench cmake fuzz packaging assets docs .ci)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE} ${SOURCE}/${top}/*)
  foreach(f IN LISTS files)
    get_filename_component(n "${f}" NAME)
    list(APPEND names "${n}")
  endforeach()
endforeach()
file(GLOB top_files LIST_DIRECTORIES false RELATIVE ${SOURCE} ${SOURCE}/*)
list(APPEND names ${top_files})

# A text's lines as a list: list separators and brackets (which CMake's
# lists treat specially) are replaced by characters no line holds.
string(ASCII 1 kSemi)
string(ASCII 2 kOpen)
string(ASCII 3 kClose)
function(read_lines path out)
  file(READ "${path}" text)
  string(REPLACE ";" "${kSemi}" text "${text}")
  string(REPLACE "[" "${kOpen}" text "${text}")
  string(REPLACE "]" "${kClose}" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The anchor a heading's text gets: lower case, what is neither a letter, a
# digit, a blank, "-" nor "_" dropped, blanks as "-".
function(anchor_of heading out)
  string(TOLOWER "${heading}" a)
  string(REGEX REPLACE "[^a-z0-9 _-]" "" a "${a}")
  string(REPLACE " " "-" a "${a}")
  set(${out} "${a}" PARENT_SCOPE)
endfunction()

set(kExtensions "h|hpp|cpp|c|py|cmake|sh|md|txt|tsv|xml|json|png|in|dict|supp|spec|ogg")
set(kRoots "src|tests|tools|bench|cmake|fuzz|packaging|assets|docs|\\.ci")
set(faults "")
set(anchors "")
set(headings "")
set(links "")

read_lines(${notes} lines)
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  set(where "docs/ARCHITECTURE.md:${number}")

  string(REGEX MATCHALL "`" ticks "${line}")
  list(LENGTH ticks count)
  math(EXPR odd "${count} % 2")
  if(odd)
    list(APPEND faults "${where}: a name in backticks runs over the end of the line")
  endif()

  # Sections and the links to them.
  if(line MATCHES "^(##|###) (.*)$")
    anchor_of("${CMAKE_MATCH_2}" a)
    set(base "${a}")
    set(n 0)
    while(a IN_LIST anchors)
      math(EXPR n "${n} + 1")
      set(a "${base}-${n}")
    endwhile()
    list(APPEND anchors "${a}")
    if(NOT a STREQUAL "contents")
      list(APPEND headings "${a}")
    endif()
  elseif(line MATCHES "^# ")
    anchor_of("${line}" a)
    list(APPEND anchors "${a}")
  endif()
  string(REGEX MATCHALL "${kClose}\\(#[^)]*\\)" found "${line}")
  foreach(link IN LISTS found)
    string(REGEX REPLACE "^${kClose}\\(#([^)]*)\\)$" "\\1" link "${link}")
    list(APPEND links "${link}")
  endforeach()

  # Names in backticks.
  string(REGEX MATCHALL "`[^`]+`" quoted "${line}")
  foreach(q IN LISTS quoted)
    string(REGEX REPLACE "^`(.*)`$" "\\1" name "${q}")
    if(name MATCHES "[ \t<>*$=]|\\.\\.\\.|…|://|^[/~-]")
      continue()
    endif()
    if(name MATCHES "/")
      if(NOT EXISTS "${SOURCE}/${name}")
        list(APPEND faults "${where}: ${name} is not in the checkout")
      endif()
    elseif(name MATCHES "^[A-Za-z0-9_.+-]+\\.(${kExtensions})$")
      if(NOT name IN_LIST names)
        list(APPEND faults "${where}: no file of the checkout is called `${name}`")
      endif()
    endif()
  endforeach()

  # Paths of the checkout anywhere in the text.
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_./-])(${kRoots})/[A-Za-z0-9_./+-]*" found "${line}")
  foreach(path IN LISTS found)
    string(REGEX REPLACE "^[^A-Za-z0-9_.]" "" path "${path}")
    string(REGEX REPLACE "[.,]+$" "" path "${path}")
    if(NOT EXISTS "${SOURCE}/${path}")
      list(APPEND faults "${where}: ${path} is not in the checkout")
    endif()
  endforeach()

  # Notes about forms long replaced.
  string(TOLOWER "${line}" lower)
  if(lower MATCHES "stand-ins? until|until (its|their) owners? lands?|least forms?")
    list(APPEND faults "${where}: \"${CMAKE_MATCH_0}\": say what the code does today")
  endif()
endforeach()

# The contents list every section, and every link finds its section.
foreach(a IN LISTS headings)
  if(NOT a IN_LIST links)
    list(APPEND faults "docs/ARCHITECTURE.md: the section #${a} is not in the contents")
  endif()
endforeach()
foreach(link IN LISTS links)
  if(NOT link IN_LIST anchors)
    list(APPEND faults "docs/ARCHITECTURE.md: the link #${link} finds no section")
  endif()
endforeach()
if(EXISTS ${SOURCE}/README.md)
  read_lines(${SOURCE}/README.md readme)
  set(number 0)
  foreach(line IN LISTS readme)
    math(EXPR number "${number} + 1")
    string(REGEX MATCHALL "ARCHITECTURE\\.md#[A-Za-z0-9_-]+" found "${line}")
    foreach(link IN LISTS found)
      string(REGEX REPLACE "^ARCHITECTURE\\.md#" "" link "${link}")
      if(NOT link IN_LIST anchors)
        list(APPEND faults "README.md:${number}: the link to docs/ARCHITECTURE.md#${link} finds no section")
      endif()
    endforeach()
  endforeach()
endif()

if(faults)
  # A path in backticks is found by both rules: told once.
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n" text)
  string(REPLACE "${kSemi}" ";" text "${text}")
  string(REPLACE "${kOpen}" "[" text "${text}")
  string(REPLACE "${kClose}" "]" text "${text}")
  message(FATAL_ERROR "The architecture notes do not hold:\n${text}")
endif()
list(LENGTH lines count)
message(STATUS "docs/ARCHITECTURE.md: ${count} lines, every path and link found")
