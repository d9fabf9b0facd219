# Configures the checkout twice, from two names of it and into two build
# folders of different depths, one sorting before the checkout's sources and
# one after them, and checks that both cut the libraries' sources into the
# same unity batches: where a build folder stands must never change which
# sources share a unit.
#
# In: SOURCE (the checkout), WORK (an empty folder of the test's own),
#     CMAKE (the cmake program), GENERATOR.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# name of the checkout | build folder: "a-checkout/src" sorts before "b",
# "z-checkout/src" after "deep".
set(layouts "a-checkout|b" "z-checkout|deep/er/build/folder")
set(index 0)
foreach(layout IN LISTS layouts)
  string(REPLACE "|" ";" parts "${layout}")
  list(GET parts 0 name)
  list(GET parts 1 build)
  file(CREATE_LINK "${SOURCE}" "${WORK}/${name}" SYMBOLIC)
  execute_process(
    COMMAND "${CMAKE}" -S "${WORK}/${name}" -B "${WORK}/${build}" -G "${GENERATOR}"
      -DCMAKE_BUILD_TYPE=Release -DGRIDVALE_TESTS=OFF -DGRIDVALE_BENCH=OFF -DGRIDVALE_UNITY=ON
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring from ${name} into ${build} failed:\n${out}")
  endif()
  # Each batch as the list of what it includes, named within the checkout
  # ("src/...") or within the build folder ("build/...").
  file(GLOB_RECURSE units RELATIVE "${WORK}/${build}/unity" "${WORK}/${build}/unity/*.cpp")
  list(SORT units)
  set(listing "")
  foreach(unit IN LISTS units)
    file(STRINGS "${WORK}/${build}/unity/${unit}" includes REGEX "^#include ")
    string(APPEND listing "${unit}:\n")
    get_filename_component(unit_dir "${WORK}/${build}/unity/${unit}" DIRECTORY)
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" rel "${line}")
      cmake_path(ABSOLUTE_PATH rel BASE_DIRECTORY "${unit_dir}" NORMALIZE OUTPUT_VARIABLE path)
      string(REPLACE "${WORK}/${build}/" "build/" path "${path}")
      string(REPLACE "${WORK}/${name}/" "" path "${path}")
      string(APPEND listing "  ${path}\n")
    endforeach()
  endforeach()
  if(listing STREQUAL "")
    message(FATAL_ERROR "no unity batches in ${WORK}/${build}")
  endif()
  set(listing_${index} "${listing}")
  file(WRITE "${WORK}/batches-${index}.txt" "${listing}")
  math(EXPR index "${index} + 1")
endforeach()

if(NOT listing_0 STREQUAL listing_1)
  message(FATAL_ERROR "the unity batches depend on where the build folder is: "
    "compare ${WORK}/batches-0.txt (a-checkout into b) with ${WORK}/batches-1.txt "
    "(z-checkout into deep/er/build/folder)")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "the same unity batches from both build folders")
