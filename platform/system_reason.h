// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Why the system refused, in the program's language (base/said.h) whatever the C library's
// locale or the system's own language: the reasons land inside the program's messages.
namespace orvik::platform {

// errno on Linux, GetLastError() on Windows.
using SystemError = unsigned long;

struct KnownReason {
    SystemError code;
    std::string_view symbol;  // the code's name in the system's headers, for the tests' traces
    std::string_view text;    // in Russian, UTF-8, without a closing full stop
};

// Our words for the codes that the program's file, folder and output operations can meet.
std::span<const KnownReason> knownReasons();

// The table's words for `code`, in the language in use; outside it, in Russian the system's own
// Russian text where it has one, and else "системная ошибка N" in the language in use.
std::string systemReason(SystemError code);

// The system's own text for `code` when it is Russian: Windows' Russian messages where they are
// installed; Linux's would depend on the user's locale, so it never gives one.
std::optional<std::string> systemsRussianReason(SystemError code);

}  // namespace orvik::platform
