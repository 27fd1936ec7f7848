# The browser build (make web, the "web" preset): the magazine's libraries and the emulated
# PC, unchanged, compiled with emscripten, with host/web's page around them. The fonts and
# the art are made by the native build's own builders (they run on this machine, not in a
# browser), and the issue and the songs come from the native build's dist/.

set(ZEPHY_NATIVE_BUILD "${PROJECT_SOURCE_DIR}/build" CACHE PATH
    "The native build: its bin/ has the art and font builders, its dist/ the issue and the songs")
set(ZEPHY_WEB_OUTPUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is put together")

foreach(tool fontbuild artbuild picturebuild)
  if(NOT EXISTS "${ZEPHY_NATIVE_BUILD}/bin/${tool}")
    message(FATAL_ERROR "${ZEPHY_NATIVE_BUILD}/bin/${tool} is missing: the browser build needs the native "
                        "build first (make build)")
  endif()
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION "${ZEPHY_NATIVE_BUILD}/bin/${tool}")
endforeach()
include(${PROJECT_SOURCE_DIR}/tools/fontbuild/EmbedFont.cmake)
include(${PROJECT_SOURCE_DIR}/tools/artbuild/AddArt.cmake)

# The magazine leaves through exceptions (DOS's terminate, the machine switched off).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(BUILD_TESTING OFF)

include(${PROJECT_SOURCE_DIR}/cmake/Layers.cmake)
add_library(zephy_magazine INTERFACE)
target_link_libraries(zephy_magazine INTERFACE zephy_app)
foreach(dir platform/rom ${ZEPHY_LAYER_FOLDERS} host/common host/web)
  add_subdirectory(${dir})
endforeach()
