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
