# The magazine's layers as cmake/layers.txt gives them:
#   ZEPHY_LAYER_FOLDERS            every layer's folder, lowest first
#   ZEPHY_LAYER_LINKS_<folder>     the layers it links (folders), for zephy_layer_library
#   zephy_layer_name(VAR FOLDER)   the library of a layer's folder
#   zephy_layer_library(TYPE SOURCES...)  the library of the layer in the current folder,
#                                  linked to the layers the list gives it
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/layers.txt)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/layers.txt zephy_layer_lines REGEX "^[^# \t]")
set(ZEPHY_LAYER_FOLDERS)

function(zephy_layer_name var folder)
  string(REPLACE "/" "_" name "zephy_${folder}")
  set(${var} ${name} PARENT_SCOPE)
endfunction()

foreach(line IN LISTS zephy_layer_lines)
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(POP_FRONT words folder)
  foreach(below IN LISTS words)
    if(NOT below IN_LIST ZEPHY_LAYER_FOLDERS)
      message(FATAL_ERROR "cmake/layers.txt: ${folder} links ${below}, which is not a layer listed above it")
    endif()
  endforeach()
  list(APPEND ZEPHY_LAYER_FOLDERS ${folder})
  set(ZEPHY_LAYER_LINKS_${folder} ${words})
endforeach()

function(zephy_layer_library type)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder IN_LIST ZEPHY_LAYER_FOLDERS)
    message(FATAL_ERROR "${folder} is not a layer of cmake/layers.txt")
  endif()
  zephy_layer_name(name ${folder})
  set(links)
  foreach(below IN LISTS ZEPHY_LAYER_LINKS_${folder})
    zephy_layer_name(library ${below})
    list(APPEND links ${library})
  endforeach()
  add_library(${name} ${type} ${ARGN})
  if(type STREQUAL "INTERFACE")
    target_link_libraries(${name} INTERFACE ${links})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${links})
  endif()
endfunction()
