// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix.h"

#include <locale.h>
#include <string.h>

#if defined(__SANITIZE_ADDRESS__)
// glibc's newlocale loses its copy of LOCPATH whenever that is set; the leak is the library's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace orvik::platform::posix {
namespace {

// The user's messages with a UTF-8 character type, so that Russian comes out in Cyrillic
// rather than transliterated, whatever the program's own locale; made once, for the process.
locale_t messagesLocale() {
    static const locale_t locale = [] {
        locale_t messages = ::newlocale(LC_MESSAGES_MASK, "", static_cast<locale_t>(nullptr));
        if (messages == static_cast<locale_t>(nullptr))
            messages = ::newlocale(LC_MESSAGES_MASK, "C", static_cast<locale_t>(nullptr));
        const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", messages);
        return utf8 != static_cast<locale_t>(nullptr) ? utf8 : messages;
    }();
    return locale;
}

}  // namespace

std::string systemReason(int error) {
    const locale_t locale = messagesLocale();
    if (locale == static_cast<locale_t>(nullptr))
        return ::strerror(error);
    return ::strerror_l(error, locale);
}

}  // namespace orvik::platform::posix
