// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/said.h"

namespace orvik::testing {

// Every text is in `language` while it lives, and in the one before it afterwards.
class InLanguage {
  public:
    explicit InLanguage(std::string_view language) : before_(base::languageInUse()) {
        base::useLanguage(language);
    }
    ~InLanguage() { base::useLanguage(before_); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;

  private:
    std::string before_;
};

// A program's environment ("NAME=value") in which `set` alone names a language: each other of
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG is empty, which the programs take as unset, so that the
// test's own (on Windows, where the program gets the test's environment) says nothing.
inline std::vector<std::string> languageVariables(std::vector<std::string> set) {
    for (const char* name : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="}) {
        if (std::none_of(set.begin(), set.end(),
                         [&](const std::string& given) { return given.starts_with(name); }))
            set.emplace_back(name);
    }
    return set;
}

}  // namespace orvik::testing
