// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/catalogue.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace orvik::base {
namespace {

auto keyOf(const Translation* t) {
    return std::tuple(t->source, t->form);
}

}  // namespace

Catalogue::Catalogue(std::span<const Translation> translations, PluralRule rule) : rule_(rule) {
    for (const Translation& t : translations)
        sorted_.push_back(&t);
    std::sort(sorted_.begin(), sorted_.end(),
              [](const Translation* a, const Translation* b) { return keyOf(a) < keyOf(b); });
}

std::optional<std::string_view> Catalogue::entry(std::string_view source, int form) const {
    const auto key = std::tuple(source, form);
    const auto at =
        std::lower_bound(sorted_.begin(), sorted_.end(), key,
                         [](const Translation* t, const std::tuple<std::string_view, int>& k) {
                             return keyOf(t) < k;
                         });
    if (at == sorted_.end() || keyOf(*at) != key)
        return std::nullopt;
    return (*at)->text;
}

std::optional<std::string_view> Catalogue::find(std::string_view source) const {
    return entry(source, -1);
}

std::optional<std::string_view> Catalogue::find(std::string_view one, std::uint64_t count) const {
    if (rule_ == nullptr)
        return std::nullopt;
    const std::uint64_t form = rule_(count);
    if (form > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return entry(one, static_cast<int>(form));
}

}  // namespace orvik::base
