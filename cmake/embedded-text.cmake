# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a C++ source whose FUNCTION (qualified, returning std::string_view, declared in HEADER)
# gives the bytes of INPUT, so that a data file is part of the program and nothing is installed
# beside it.
#   cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=ns::name -DHEADER=dir/name.h -P embedded-text.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
string(REGEX MATCH "^(.*)::([^:]+)$" qualified "${FUNCTION}")
set(space "${CMAKE_MATCH_1}")
set(name "${CMAKE_MATCH_2}")
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new" "// Made by cmake/embedded-text.cmake from ${source}.
#include \"${HEADER}\"

#include <cstddef>
#include <string_view>

namespace ${space} {
namespace {
const unsigned char kBytes[${size} + 1] = {
${bytes}0};
}  // namespace

std::string_view ${name}() {
    return {reinterpret_cast<const char*>(kBytes), std::size_t{${size}}};
}

}  // namespace ${space}
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
