// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/idna.h"

#include <idn2.h>

#include <cstdlib>
#include <memory>

namespace orvik::platform {
namespace {

struct Freed {
    void operator()(char* text) const { std::free(text); }
};

// libidn2 reads C strings: a name with a NUL in it is no name.
std::optional<std::string> converted(std::string_view name,
                                     int (*convert)(const char*, char**, int), int flags) {
    if (name.find('\0') != std::string_view::npos)
        return std::nullopt;
    char* out = nullptr;
    const int status = convert(std::string(name).c_str(), &out, flags);
    const std::unique_ptr<char, Freed> owned(out);
    if (status != IDN2_OK || out == nullptr)
        return std::nullopt;
    return std::string(out);
}

}  // namespace

// libidn2's own advice for lookups: TR46's non-transitional mapping on NFC input.
std::optional<std::string> asciiDomain(std::string_view name) {
    return converted(name, idn2_to_ascii_8z, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT);
}

std::optional<std::string> unicodeDomain(std::string_view name) {
    return converted(name, idn2_to_unicode_8z8z, 0);
}

}  // namespace orvik::platform
