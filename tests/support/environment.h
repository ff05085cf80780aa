// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The test's own environment, as the program under test reads it on each system.
namespace orvik::testing {

// The variable's value, or nothing where it is not set.
std::optional<std::string> variable(const std::string& name);
// Sets it, or with nothing unsets it.
void setVariable(const std::string& name, const std::optional<std::string>& value);

// The variables as given while it lives, as they were afterwards.
class WithVariables {
  public:
    explicit WithVariables(std::vector<std::pair<std::string, std::optional<std::string>>> values) {
        for (auto& [name, value] : values) {
            before_.emplace_back(name, variable(name));
            setVariable(name, value);
        }
    }
    ~WithVariables() {
        for (auto& [name, value] : before_)
            setVariable(name, value);
    }
    WithVariables(const WithVariables&) = delete;
    WithVariables& operator=(const WithVariables&) = delete;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> before_;
};

}  // namespace orvik::testing
