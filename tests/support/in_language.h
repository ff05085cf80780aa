// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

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

}  // namespace orvik::testing
