# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, a C++ source that holds the compiled catalogues MO_FILES (<language>.mo, as
# msgfmt makes them) as bytes, and base::builtInCatalogues() over them (base/catalogue.h):
#   cmake -DOUTPUT=catalogues.cpp "-DMO_FILES=en.mo|ru.mo" -P built_in_catalogues.cmake
string(REPLACE "|" ";" MO_FILES "${MO_FILES}")
set(arrays "")
set(entries "")
foreach(mo IN LISTS MO_FILES)
    get_filename_component(language ${mo} NAME_WE)
    string(MAKE_C_IDENTIFIER "${language}" name)
    file(READ ${mo} hex HEX)
    # Sixteen bytes a line.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "const unsigned char k_${name}[] = {\n    ${bytes}\n};\n")
    string(APPEND entries "    {\"${language}\", k_${name}},\n")
endforeach()
file(WRITE ${OUTPUT} "// Made by cmake/built_in_catalogues.cmake from translations/*.po.
#include \"base/catalogue.h\"

namespace orvik::base {
namespace {

${arrays}
const BuiltInCatalogue kCatalogues[] = {
${entries}};

}  // namespace

std::span<const BuiltInCatalogue> builtInCatalogues() {
    return kCatalogues;
}

}  // namespace orvik::base
")
