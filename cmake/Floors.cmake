# The floors of the native code. A floor is one folder built as one static library. Its public
# include root holds a single link named after the folder, so its headers are reached as
# "http/request.hpp" and nothing else of the source tree is on the path; a floor links, and so
# sees, only the floors it stands on. A file that includes a sibling or a higher floor does not
# compile: "fatal error: api/handlers.hpp: No such file or directory".
#
# The same table is written to ${QUORIX_FLOOR_TABLE} for the `native_floors` test, which also
# catches what the compiler cannot: an include written without its folder, one that climbs out
# with "..", and a climbing include in a header that no source of its own floor compiles.

set(QUORIX_FLOOR_TABLE ${CMAKE_BINARY_DIR}/floors/table.cmake)

# quorix_floor(<target> FOLDER <dir> [STANDS_ON <floors...>] [LIBRARIES <libraries...>]
#              [GENERATED <name>] SOURCES <files...>)
# GENERATED: a folder of configured headers under ${CMAKE_BINARY_DIR}/generated that belongs
# to this floor (the host core's "quorix/app_config.hpp").
function(quorix_floor target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;GENERATED" "STANDS_ON;LIBRARIES;SOURCES")
  get_filename_component(folder ${arg_FOLDER} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(name ${folder} NAME)
  set(root ${CMAKE_BINARY_DIR}/floors/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${name} RESULT linked SYMBOLIC)
  if(NOT linked EQUAL 0)
    # Where links cannot be made (some Windows set-ups) the folder's parent is the root: the build
    # then lets a climbing include through, and only the native_floors test refuses it.
    message(WARNING "Lien ${root}/${name} impossible (${linked}) : étages vérifiés par le test seul.")
    cmake_path(GET folder PARENT_PATH root)
  endif()

  add_library(${target} STATIC ${arg_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${arg_STANDS_ON} ${arg_LIBRARIES})

  # What this floor's files may name: its own folder, then every floor below it.
  set(names ${name})
  if(arg_GENERATED)
    target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
    list(APPEND names ${arg_GENERATED})
  endif()
  foreach(below IN LISTS arg_STANDS_ON)
    get_property(below_names GLOBAL PROPERTY QUORIX_FLOOR_NAMES_${below})
    if(NOT below_names)
      message(FATAL_ERROR "${target} stands on ${below}, which is no floor declared before it")
    endif()
    list(APPEND names ${below_names})
  endforeach()
  list(REMOVE_DUPLICATES names)
  set_property(GLOBAL PROPERTY QUORIX_FLOOR_NAMES_${target} ${names})

  cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
  list(JOIN names "," joined)
  set_property(GLOBAL APPEND PROPERTY QUORIX_FLOOR_ROWS "${relative}=${joined}")
endfunction()

# Written once every folder has declared its floors (deferred to the end of the top directory).
function(quorix_write_floor_table)
  get_property(rows GLOBAL PROPERTY QUORIX_FLOOR_ROWS)
  file(CONFIGURE OUTPUT ${QUORIX_FLOOR_TABLE} CONTENT "set(QUORIX_FLOORS \"${rows}\")\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quorix_write_floor_table)
