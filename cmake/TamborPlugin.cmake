# tambor_add_plugin(<Device> VERSION a.b.c.d SOURCES ... [LIBS ...] [TARGET name])
# Builds Plugins/Zelkor<Device>.so with hidden visibility (only the C entry points are
# exported) and an embedded version tag that the about box reads without loading the file.
# The target is Zelkor<Device> unless TARGET names another (when that name is taken).
function(tambor_add_plugin device)
  cmake_parse_arguments(P "" "VERSION;TARGET" "SOURCES;LIBS" ${ARGN})
  if(NOT P_VERSION)
    set(P_VERSION "${PROJECT_VERSION}.0")
  endif()
  set(target Zelkor${device})
  if(P_TARGET)
    set(target ${P_TARGET})
  endif()
  set(tag_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_tag.c)
  file(WRITE ${tag_file}
    "__attribute__((used, visibility(\"hidden\"))) const char tambor_file_version_tag[] = \"TAMBOR_FILEVERSION=${P_VERSION}\";\n")
  add_library(${target} MODULE ${P_SOURCES} ${tag_file})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME Zelkor${device}
    LIBRARY_OUTPUT_DIRECTORY ${TAMBOR_PLUGIN_DIR}
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN/.."
    INSTALL_RPATH "$ORIGIN/..")
  target_link_libraries(${target} PRIVATE tambor_framework ${P_LIBS})
  target_link_options(${target} PRIVATE ${TAMBOR_NO_UNDEFINED})
endfunction()

# tambor_add_plugin_library(<target> [DIR folder] [SOURCES ...] [EXCLUDE file ...] [LIBS ...])
# A static library for linking into plug-ins: position-independent, hidden visibility (only a
# plug-in's C entry points leave it), DIR (default: the current source folder) as its public
# include folder, LIBS linked publicly. Without SOURCES it takes every .cpp and .h in DIR,
# less the EXCLUDE files (names in DIR), and picks up files added later.
function(tambor_add_plugin_library target)
  cmake_parse_arguments(L "" "DIR" "SOURCES;EXCLUDE;LIBS" ${ARGN})
  if(NOT L_DIR)
    set(L_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  elseif(NOT IS_ABSOLUTE ${L_DIR})
    set(L_DIR ${CMAKE_CURRENT_SOURCE_DIR}/${L_DIR})
  endif()
  set(sources ${L_SOURCES})
  if(NOT sources)
    file(GLOB sources CONFIGURE_DEPENDS ${L_DIR}/*.cpp ${L_DIR}/*.h)
    foreach(name ${L_EXCLUDE})
      list(REMOVE_ITEM sources ${L_DIR}/${name})
    endforeach()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${L_DIR})
  target_link_libraries(${target} PUBLIC ${L_LIBS})
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
