# Run at build time (cmake -P) after the test executable is linked: lists its
# tests and writes one CTest entry per test suite, so a suite's tests share
# one process instead of starting the executable once per test. The suites
# named in SPLIT (a list of regular expressions) keep one entry per test:
# their tests are long, and apart they run side by side.
#
# A cross build's test executable runs through EMULATOR (the build's
# CMAKE_CROSSCOMPILING_EMULATOR, such as qemu-user), here and in CTest. The
# tests named in STARTS_PROGRAMS (regular expressions over "Suite.Test")
# start the game or another program of the build themselves, which only the
# system can run, through binfmt_misc: where it cannot (the executable does
# not start without the emulator), each such test gets an entry that says so
# and is skipped.
#
# In: TEST_EXE, OUT, ENV, SPLIT, EMULATOR and STARTS_PROGRAMS (lists with "|"
# between elements), TIMEOUT.
foreach(list ENV SPLIT EMULATOR STARTS_PROGRAMS)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
execute_process(
  COMMAND ${EMULATOR} "${TEST_EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE rc
  TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${TEST_EXE} failed (${rc}):\n${listing}")
endif()
set(runs_programs TRUE)
if(EMULATOR)
  execute_process(COMMAND "${TEST_EXE}" --gtest_list_tests RESULT_VARIABLE direct OUTPUT_QUIET ERROR_QUIET
    TIMEOUT 300)
  if(NOT direct EQUAL 0)
    set(runs_programs FALSE)
  endif()
endif()
set(command "")
foreach(word IN LISTS EMULATOR ITEMS "${TEST_EXE}")
  string(APPEND command "\"${word}\" ")
endforeach()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(tests_${suite} "")
  elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
    list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(content "# Written by DiscoverSuites.cmake; do not edit.\n")
set(skipped 0)
foreach(s IN LISTS suites)
  set(split FALSE)
  foreach(rx IN LISTS SPLIT)
    if(s MATCHES "${rx}")
      set(split TRUE)
    endif()
  endforeach()
  # The tests this machine cannot run, in one entry of their own.
  set(kept "")
  set(left_out "")
  foreach(t IN LISTS tests_${s})
    set(starts FALSE)
    foreach(rx IN LISTS STARTS_PROGRAMS)
      if("${s}.${t}" MATCHES "${rx}")
        set(starts TRUE)
      endif()
    endforeach()
    if(starts AND NOT runs_programs)
      list(APPEND left_out "${s}.${t}")
    else()
      list(APPEND kept "${t}")
    endif()
  endforeach()
  if(left_out)
    list(LENGTH left_out n)
    math(EXPR skipped "${skipped} + ${n}")
    list(JOIN left_out " " names)
    string(APPEND content
      "add_test([=[${s}.StartsPrograms]=] \"${CMAKE_COMMAND}\" -E echo [=[skipped: ${names} start the "
      "build's programs, which this machine runs only through binfmt_misc, not set up for them]=])\n"
      "set_tests_properties([=[${s}.StartsPrograms]=] PROPERTIES SKIP_REGULAR_EXPRESSION [=[^skipped: ]=])\n")
  endif()
  if(NOT kept)
    continue()
  endif()
  if(split)
    foreach(t IN LISTS kept)
      string(APPEND content
        "add_test([=[${s}.${t}]=] ${command}[=[--gtest_filter=${s}.${t}]=])\n"
        "set_tests_properties([=[${s}.${t}]=] PROPERTIES ENVIRONMENT \"${ENV}\" TIMEOUT ${TIMEOUT})\n")
    endforeach()
  else()
    set(filter "${s}.*")
    if(left_out)
      list(JOIN left_out ":" names)
      string(APPEND filter "-${names}")
    endif()
    string(APPEND content
      "add_test([=[${s}]=] ${command}[=[--gtest_filter=${filter}]=])\n"
      "set_tests_properties([=[${s}]=] PROPERTIES ENVIRONMENT \"${ENV}\" TIMEOUT ${TIMEOUT})\n")
  endif()
endforeach()
if(skipped GREATER 0)
  message(STATUS "${skipped} tests start the build's programs, which this machine runs only through "
    "binfmt_misc: their entries say so and are skipped")
endif()
file(WRITE "${OUT}.new" "${content}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
