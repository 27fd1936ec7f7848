# zephy_embed_font(OUT_SOURCES_VAR NAMESPACE SYMBOL INPUT)
#
# Adds a build step that runs fontbuild on INPUT (a font .txt, relative to
# the calling directory or absolute) and produces a .cpp in the calling
# directory's binary dir that defines
#   namespace NAMESPACE { extern const unsigned char SYMBOL[4096]; }
# The generated file's path is appended to OUT_SOURCES_VAR in the caller's
# scope; add it to a target in the same directory.
#
# Requires the fontbuild target (tools/fontbuild/CMakeLists.txt).

include_guard(GLOBAL)

function(zephy_embed_font OUT_SOURCES_VAR NAMESPACE SYMBOL INPUT)
  if(NOT TARGET fontbuild)
    message(FATAL_ERROR "zephy_embed_font: add_subdirectory(tools/fontbuild) must come first")
  endif()
  get_filename_component(input "${INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "::" "_" ns_tag "${NAMESPACE}")
  set(output_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded_fonts")
  set(output "${output_dir}/${ns_tag}_${SYMBOL}.cpp")
  file(MAKE_DIRECTORY "${output_dir}")

  file(RELATIVE_PATH input_rel "${PROJECT_SOURCE_DIR}" "${input}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND fontbuild "${input}" "${output}" "${NAMESPACE}" "${SYMBOL}"
    DEPENDS "${input}" fontbuild
    COMMENT "Embedding font ${input_rel} as ${NAMESPACE}::${SYMBOL}"
    VERBATIM)

  set(${OUT_SOURCES_VAR} ${${OUT_SOURCES_VAR}} "${output}" PARENT_SCOPE)
endfunction()
