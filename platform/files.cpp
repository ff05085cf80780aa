// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <sodium.h>

#include <algorithm>

namespace orvik::platform {

std::string notRegularFile() {
    return std::string(base::text(base::said(kNotRegularFile)));
}

std::string temporaryNameOf(std::string_view target) {
    // Lowercase only: Windows names do not tell case apart.
    static constexpr std::string_view kLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name(target);
    name += kTemporaryMark;
    // Only uniqueness matters here, and the creation is exclusive: without a generator the
    // name is still safe to try.
    if (sodium_init() < 0)
        return name + std::string(kTemporaryLetters, '0');
    for (std::size_t i = 0; i < kTemporaryLetters; ++i)
        name += kLetters[randombytes_uniform(static_cast<std::uint32_t>(kLetters.size()))];
    return name;
}

bool isTemporaryNameOf(std::string_view name, std::string_view target) {
    if (name.size() != target.size() + kTemporaryMark.size() + kTemporaryLetters ||
        !name.starts_with(target) ||
        name.substr(target.size(), kTemporaryMark.size()) != kTemporaryMark)
        return false;
    const std::string_view letters = name.substr(target.size() + kTemporaryMark.size());
    return std::all_of(letters.begin(), letters.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

}  // namespace orvik::platform
