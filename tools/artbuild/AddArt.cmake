# add_art(NAME SOURCE [WIDTH N] [HEIGHT N] [TARGET target])
#
# Compiles the art source SOURCE (.ans, .xb, .bin or .zart; relative to the calling directory
# or absolute) into the library TARGET (default zephy_art), as
#
#   #include "assets/art/<name>.h"     // NAME in lower case: START_SCREEN -> start_screen.h
#   constexpr int16_t NAME_WIDTH, NAME_HEIGHT;
#   extern const uint8_t NAME[NAME_WIDTH * NAME_HEIGHT * 2];   // character, attribute, ...
#
# WIDTH and HEIGHT pin the art's size: a source of another size is refused, except that ANSI
# art is filled out with blank rows to HEIGHT. Binary text takes its row width from WIDTH.
# Call it in the directory that creates TARGET. The builder is tools/artbuild; the formats are
# described in assets/art/README.md.

include_guard(GLOBAL)

function(add_art NAME SOURCE)
  cmake_parse_arguments(PARSE_ARGV 2 ART "" "WIDTH;HEIGHT;TARGET" "")
  if(ART_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_art(${NAME}): unknown arguments ${ART_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT NAME MATCHES "^[A-Z][A-Z0-9_]*$")
    message(FATAL_ERROR "add_art(${NAME}): the name must be UPPER_SNAKE (A-Z, 0-9 and _, a letter first)")
  endif()
  if(NOT TARGET artbuild)
    message(FATAL_ERROR "add_art(${NAME}): add_subdirectory(tools/artbuild) must come first")
  endif()
  if(NOT ART_TARGET)
    set(ART_TARGET zephy_art)
  endif()
  if(NOT TARGET ${ART_TARGET})
    message(FATAL_ERROR "add_art(${NAME}): there is no target ${ART_TARGET} to add the art to")
  endif()

  get_filename_component(input "${SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  file(RELATIVE_PATH input_rel "${PROJECT_SOURCE_DIR}" "${input}")
  string(TOLOWER "${NAME}" stem)
  set(generated "${PROJECT_BINARY_DIR}/generated")
  set(dir "${generated}/assets/art")
  set(header "${dir}/${stem}.h")
  set(source "${dir}/${stem}.cpp")
  file(MAKE_DIRECTORY "${dir}")

  set(shape)
  if(DEFINED ART_WIDTH)
    list(APPEND shape --width ${ART_WIDTH})
  endif()
  if(DEFINED ART_HEIGHT)
    list(APPEND shape --height ${ART_HEIGHT})
  endif()

  # Run from the top of the sources, so that messages and comments name the source as
  # assets/art/..., the same on every machine.
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND artbuild "${input_rel}" ${NAME} --header "${header}" --source "${source}"
            --include "assets/art/${stem}.h" ${shape}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    DEPENDS "${input}" artbuild
    COMMENT "Building art ${input_rel} as ${NAME}"
    VERBATIM)
  target_sources(${ART_TARGET} PRIVATE "${header}" "${source}")
  target_include_directories(${ART_TARGET} PUBLIC "${generated}")
endfunction()

# add_picture(NAME SOURCE [TARGET target])
#
# Compiles the 320 x 200 palette PNG SOURCE into TARGET (default zephy_art), as
#
#   #include "assets/art/<name>.h"
#   extern const uint8_t NAME_PICTURE[64000];   // one byte a pixel, row after row
#   extern const uint8_t NAME_PALETTE[768];     // 256 x (R, G, B), 0..63
function(add_picture NAME SOURCE)
  cmake_parse_arguments(PARSE_ARGV 2 PIC "" "TARGET" "")
  if(NOT PIC_TARGET)
    set(PIC_TARGET zephy_art)
  endif()
  get_filename_component(input "${SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  file(RELATIVE_PATH input_rel "${PROJECT_SOURCE_DIR}" "${input}")
  string(TOLOWER "${NAME}" stem)
  set(dir "${PROJECT_BINARY_DIR}/generated/assets/art")
  set(header "${dir}/${stem}.h")
  set(source "${dir}/${stem}.cpp")
  file(MAKE_DIRECTORY "${dir}")
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND picturebuild "${input_rel}" ${NAME} --header "${header}" --source "${source}"
            --include "assets/art/${stem}.h"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    DEPENDS "${input}" picturebuild
    COMMENT "Building picture ${input_rel} as ${NAME}"
    VERBATIM)
  target_sources(${PIC_TARGET} PRIVATE "${source}")
  target_include_directories(${PIC_TARGET} PUBLIC "${PROJECT_BINARY_DIR}/generated")
endfunction()
