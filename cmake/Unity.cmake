# Unity builds: a target's sources compile a few at a time, each batch as one
# translation unit that includes them. In the sanitizer build most of a
# test file's compile goes to the headers it shares with its neighbours and
# to the code of the inline functions and templates those bring (gtest,
# the standard library, the game's own), made again in every unit; a batch
# parses and makes them once.
#
# CMake's own UNITY_BUILD names the sources by absolute path, which ties the
# compiler cache to one checkout. The batches here name them relative to
# the batch's own file, and the cache sees only paths relative to the
# checkout (CCACHE_BASEDIR), so a fresh clone still compiles from it.
#
# The sources of a batch share one unit: file-local names (an anonymous
# namespace, a static function) must differ between them. A source that
# cannot share one (its own compile options, say) is marked with the source
# property SKIP_UNITY_BUILD_INCLUSION and compiles alone.
#
#   GRIDVALE_UNITY        ON: batch the sources (default ON)
#   GRIDVALE_UNITY_BATCH  sources per batch (default 8)
option(GRIDVALE_UNITY "Compile the sources of the libraries and the tests in batches" ON)
set(GRIDVALE_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

# Every batch starts with GRIDVALE_UNITY_PREFIX. The game has a namespace
# gridvale::core of its own (src/gridvale/core); once a source of a batch
# has opened it, a later source's header that names core::Value inside
# namespace gridvale finds gridvale::core, not the bottom layer's core. A
# file compiled alone includes its headers before it opens any namespace,
# so there the name always means the bottom layer. The prefix lets
# gridvale::core see the bottom layer's names behind its own, which gives
# the batch the same meaning.
set(GRIDVALE_UNITY_PREFIX "namespace core {}\nnamespace gridvale::core { using namespace ::core; }\n")

# gridvale_unity(<target>): replaces the target's .cpp sources by batches.
# Sources are batched in order of their paths, so that a batch holds the
# files of one folder, which share the most headers.
function(gridvale_unity target)
  if(NOT GRIDVALE_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(dir ${CMAKE_BINARY_DIR}/unity/${target})
  set(batched "")
  foreach(s IN LISTS sources)
    if(NOT s MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${s}")
      message(FATAL_ERROR "gridvale_unity(${target}): ${s} is not an absolute path")
    endif()
    get_source_file_property(skip "${s}" SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    list(APPEND batched "${s}")
  endforeach()
  # The order of the batches is that of the sources' paths within the
  # checkout, and of the layers' copies of top-level sources (in the build
  # folder) within the build folder, copies first: never of where either
  # folder stands, so a build folder anywhere cuts the same batches.
  set(keyed "")
  foreach(s IN LISTS batched)
    string(FIND "${s}" "${CMAKE_BINARY_DIR}/" in_build)
    if(in_build EQUAL 0)
      file(RELATIVE_PATH key "${CMAKE_BINARY_DIR}" "${s}")
      set(key "0/${key}")
    else()
      file(RELATIVE_PATH key "${CMAKE_SOURCE_DIR}" "${s}")
      set(key "1/${key}")
    endif()
    list(APPEND keyed "${key}|${s}")
  endforeach()
  list(SORT keyed)
  set(batched "")
  foreach(k IN LISTS keyed)
    string(REGEX REPLACE "^[^|]*\\|" "" s "${k}")
    list(APPEND batched "${s}")
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()

  set(units "")
  set(index 0)
  set(content "${GRIDVALE_UNITY_PREFIX}")
  set(in_batch 0)
  foreach(s IN LISTS batched)
    file(RELATIVE_PATH rel "${dir}" "${s}")
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL GRIDVALE_UNITY_BATCH)
      set(unit ${dir}/${target}_${index}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${content}")
      list(APPEND units ${unit})
      math(EXPR index "${index} + 1")
      set(content "${GRIDVALE_UNITY_PREFIX}")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    set(unit ${dir}/${target}_${index}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "${content}")
    list(APPEND units ${unit})
  endif()
  # Batches left from a configuration with more sources go.
  file(GLOB old ${dir}/${target}_*.cpp)
  foreach(f IN LISTS old)
    if(NOT f IN_LIST units)
      file(REMOVE ${f})
    endif()
  endforeach()

  # The batched sources leave the target (not their properties: another
  # target may compile one of them alone).
  # A type of a source's anonymous namespace is one of a header's to GCC
  # once the source is included: its warning about them says nothing here.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${units} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  # A layer's copy of a top-level source stays, compiled only through its
  # batch, so that it is written before the batch compiles.
  foreach(s IN LISTS batched)
    if(s MATCHES "^${CMAKE_BINARY_DIR}/")
      set_source_files_properties(${s} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    else()
      list(REMOVE_ITEM sources ${s})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${sources} ${units})
endfunction()
