# Writes the web edition's font into C++, for zephy-pack to carry (tools/pack/web_font.h):
#   cmake -DINPUT=FONT -DOUTPUT=FILE.cpp -DNAME=zephyrine.woff2 -DFORMAT=woff2 -P EmbedWebFont.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
# Sixteen bytes a line.
string(REPEAT "[0-9a-f]" 32 line)
string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${NAME} by tools/pack/EmbedWebFont.cmake. Do not edit: the font is made by\n"
  "// fontbuild --ttf from the screen font's source.\n"
  "#include \"tools/pack/web_font.h\"\n\nnamespace pack {\n\nnamespace {\nconst uint8_t BYTES[] = {\n${bytes}};\n}  // namespace\n\n"
  "const WebFont EDITION_FONT = {\"${NAME}\", \"${FORMAT}\", BYTES};\n\n}  // namespace pack\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
