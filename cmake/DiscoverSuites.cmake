# Run at build time (cmake -P) after the test executable is linked: lists its
# tests and writes one CTest entry per test suite, so a suite's tests share
# one process instead of starting the executable once per test. The suites
# named in SPLIT (a list of regular expressions) keep one entry per test:
# their tests are long, and apart they run side by side.
#
# In: TEST_EXE, OUT, ENV and SPLIT (lists with "|" between elements), TIMEOUT.
string(REPLACE "|" ";" ENV "${ENV}")
string(REPLACE "|" ";" SPLIT "${SPLIT}")
execute_process(
  COMMAND "${TEST_EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE rc
  TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${TEST_EXE} failed (${rc}):\n${listing}")
endif()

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
foreach(s IN LISTS suites)
  set(split FALSE)
  foreach(rx IN LISTS SPLIT)
    if(s MATCHES "${rx}")
      set(split TRUE)
    endif()
  endforeach()
  if(split)
    foreach(t IN LISTS tests_${s})
      string(APPEND content
        "add_test([=[${s}.${t}]=] \"${TEST_EXE}\" [=[--gtest_filter=${s}.${t}]=])\n"
        "set_tests_properties([=[${s}.${t}]=] PROPERTIES ENVIRONMENT \"${ENV}\" TIMEOUT ${TIMEOUT})\n")
    endforeach()
  else()
    string(APPEND content
      "add_test([=[${s}]=] \"${TEST_EXE}\" [=[--gtest_filter=${s}.*]=])\n"
      "set_tests_properties([=[${s}]=] PROPERTIES ENVIRONMENT \"${ENV}\" TIMEOUT ${TIMEOUT})\n")
  endif()
endforeach()
file(WRITE "${OUT}.new" "${content}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
