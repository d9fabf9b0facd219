# The program's layers as library targets: core, platform, the in-house
# library, the game. A layer sees its own folders and those of the layers
# below it, nothing else, so an include of a higher layer fails to compile.
#
# How the build holds it:
# - Each layer gets an include tree of its own, <build>/layers/<target>/,
#   with symbolic links to its folders and top-level files in src/. Its
#   include directory is that tree alone; linking the layer below adds that
#   layer's tree. src/ itself is never an include directory.
# - Sources inside a folder compile where they are; the compiler's lookup of
#   "..." includes next to the including file then only sees that folder.
#   Next to a top-level source of src/ (Oper, Q, the game's own classes) lies
#   all of src/, so those compile from a copy in <build>/layers/sources/
#   (cmake/LayerSource.cmake; a #line keeps messages on the original). A
#   link would not do: the compiler cache resolves links to the real path.
# - Every header compiles alone against its layer (target <layer>_headers,
#   part of the full build): a header that reaches upward, or one that does
#   not include what it uses, fails even when no source of its layer uses it.
#   The checks are parsed only (cmake/SyntaxOnly.sh), never compiled to code.
# - SDL, GL ES and EGL live in system folders that no include tree can hide:
#   a scan (cmake/CheckIncludes.cmake) fails the build when a file of a
#   layer that must not see them includes one. The same scan holds floors
#   inside a layer (gridvale_forbid_includes).

# gridvale_layer(<target> [FOLDERS <folder under src>...] [FILES <top-level file>...]
#                [LINKS <lower layer or library>...] [PRIVATE_LINKS <library>...]
#                [NO_SYSTEM_INCLUDES <regex>] [UNITY])
# UNITY: the layer's sources compile in batches (cmake/Unity.cmake).
function(gridvale_layer target)
  cmake_parse_arguments(L "UNITY" "NO_SYSTEM_INCLUDES" "FOLDERS;FILES;LINKS;PRIVATE_LINKS" ${ARGN})
  set(src ${CMAKE_SOURCE_DIR}/src)
  set(tree ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${tree})

  # The tree holds exactly the layer's links (file(REMOVE) takes a link, not
  # what it points to).
  set(wanted ${L_FOLDERS})
  foreach(file IN LISTS L_FILES)
    if(NOT file MATCHES "\\.cpp$")
      list(APPEND wanted ${file})
    endif()
  endforeach()
  file(GLOB present RELATIVE ${tree} LIST_DIRECTORIES true ${tree}/*)
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST wanted)
      file(REMOVE ${tree}/${entry})
    endif()
  endforeach()

  set(sources "")
  set(headers "")
  set(scanned "")
  foreach(folder IN LISTS L_FOLDERS)
    file(CREATE_LINK ${src}/${folder} ${tree}/${folder} SYMBOLIC)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${src}/${folder}/*.cpp)
    file(GLOB_RECURSE h CONFIGURE_DEPENDS RELATIVE ${src} ${src}/${folder}/*.h)
    list(APPEND sources ${s})
    list(APPEND headers ${h})
    list(APPEND scanned ${s})
  endforeach()
  foreach(file IN LISTS L_FILES)
    if(file MATCHES "\\.cpp$")
      set(copy ${CMAKE_BINARY_DIR}/layers/sources/${target}/${file})
      add_custom_command(
        OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -DIN=${src}/${file} -DOUT=${copy} -P ${CMAKE_SOURCE_DIR}/cmake/LayerSource.cmake
        DEPENDS ${src}/${file} ${CMAKE_SOURCE_DIR}/cmake/LayerSource.cmake
        VERBATIM)
      list(APPEND sources ${copy})
    else()
      file(CREATE_LINK ${src}/${file} ${tree}/${file} SYMBOLIC)
      list(APPEND headers ${file})
    endif()
    list(APPEND scanned ${src}/${file})
  endforeach()
  list(SORT sources)
  list(SORT headers)

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${tree})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_link_libraries(${target} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
  if(L_UNITY)
    gridvale_unity(${target})
  endif()

  # One translation unit per header, holding nothing but that header.
  set(checks "")
  foreach(h IN LISTS headers)
    set(check ${CMAKE_BINARY_DIR}/layers/checks/${target}/${h}.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${h}\"\n")
    list(APPEND checks ${check})
  endforeach()
  if(checks)
    add_library(${target}_headers OBJECT ${checks})
    target_compile_options(${target}_headers PRIVATE -Wall -Wextra)
    # Parsed and checked only: a header alone makes no code worth compiling.
    set_target_properties(${target}_headers PROPERTIES
      CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/SyntaxOnly.sh)
    target_link_libraries(${target}_headers PRIVATE ${target})
  endif()

  if(L_NO_SYSTEM_INCLUDES)
    list(APPEND scanned ${headers})
    list(TRANSFORM scanned PREPEND ${src}/ REGEX "^[^/]")
    gridvale_forbid_includes(${target} ${target}_system_includes
      PATTERN "${L_NO_SYSTEM_INCLUDES}"
      RULE "${target} must not include platform headers (only src/platform talks to SDL and GL ES)"
      FILES ${scanned})
  endif()
endfunction()

# gridvale_forbid_includes(<target> <check> PATTERN <regex> RULE <text> FILES <file>...)
# Builds <check> before <target>: a scan of the files that fails the build,
# naming RULE, when one includes a header whose name starts with PATTERN.
function(gridvale_forbid_includes target check)
  cmake_parse_arguments(C "" "PATTERN;RULE" "FILES" ${ARGN})
  set(stamp ${CMAKE_BINARY_DIR}/layers/checks/${check}.stamp)
  set(list_file ${CMAKE_BINARY_DIR}/layers/checks/${check}.files)
  string(REPLACE ";" "\n" listed "${C_FILES}")
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${listed}\n")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFILES=${list_file} "-DFORBIDDEN=${C_PATTERN}" "-DRULE=${C_RULE}"
            -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${C_FILES} ${list_file} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${target} (${check})"
    VERBATIM)
  add_custom_target(${check} ALL DEPENDS ${stamp})
  add_dependencies(${target} ${check})
endfunction()
