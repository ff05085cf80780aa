// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/idna.h"
#include "platform/win32.h"

namespace orvik::platform {
namespace {

using Conversion = int(WINAPI*)(DWORD, LPCWSTR, int, LPWSTR, int);

// The first call gives the length the second fills; both fail on a name IDNA refuses.
std::optional<std::string> converted(std::string_view name, Conversion convert) {
    if (name.empty())
        return std::string();
    const std::wstring wide = win32::toWide(name);
    const int size = static_cast<int>(wide.size());
    const int length = convert(0, wide.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    if (convert(0, wide.data(), size, out.data(), length) != length)
        return std::nullopt;
    return win32::toUtf8(out);
}

}  // namespace

std::optional<std::string> asciiDomain(std::string_view name) {
    return converted(name, IdnToAscii);
}

std::optional<std::string> unicodeDomain(std::string_view name) {
    return converted(name, IdnToUnicode);
}

}  // namespace orvik::platform
