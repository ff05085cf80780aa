// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The public catalogue of sites' password rules that the program carries (data/, MIT): the
// JSON text of password-rules.json as the build found it, in the format site_list.h reads.
namespace orvik::generation {

std::string_view siteCatalogue();

}  // namespace orvik::generation
