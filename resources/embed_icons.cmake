# Writes a source file holding each icon PNG as a byte array (run at configure time).
function(vexa_embed_icons output)
  set(tables "")
  set(rows "")
  foreach(id ${ARGN})
    set(png ${CMAKE_CURRENT_SOURCE_DIR}/icons/icon_${id}.png)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${png})
    file(READ ${png} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND tables "constexpr unsigned char kIcon${id}[] = {${bytes}};\n")
    string(APPEND rows "    {${id}, kIcon${id}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "// Generated from resources/icons/*.png; do not edit.
#include \"resources/resource_tables.h\"

namespace resources {
namespace {

@tables@
constexpr platform::IconResource kIcons[] = {
@rows@};

}  // namespace

std::span<const platform::IconResource> Icons() { return kIcons; }

}  // namespace resources
" @ONLY)
endfunction()
