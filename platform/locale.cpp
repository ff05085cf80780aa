// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/locale.h"

#include <string_view>

namespace orvik::platform {

std::optional<std::vector<std::string>> languagesNamed(
    const std::function<std::string(const char* name)>& variable) {
    std::string messages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = variable(name);
        if (!messages.empty())
            break;
    }
    if (messages.empty())
        return std::nullopt;
    const std::string_view locale = std::string_view(messages).substr(0, messages.find('.'));
    if (locale == "C" || locale == "POSIX")
        return std::vector<std::string>{};
    std::vector<std::string> languages;
    const std::string list = variable("LANGUAGE");
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(':', at), list.size());
        if (end > at)
            languages.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    languages.push_back(messages);
    return languages;
}

}  // namespace orvik::platform
