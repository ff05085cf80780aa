// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "base/said.h"
#include "settings/profile.h"

// The rule that keeps a length text a number text whose integer value is 1 to 999
// (settings::kShortestLength to kLongestLength), for any field that holds it: the window's
// length field, or a text read from the settings file.
namespace orvik::generation {

// The message the rule shows for a text that is not a number, written out for the catalogues
// and checked against the lengths.
inline constexpr base::Said kLengthRuleMessage = base::said("Допустимые значения от 1 до 999");
static_assert(settings::namesLengthRange(kLengthRuleMessage.russian));

// What the rule needs from the field it runs on.
class LengthField {
  public:
    virtual ~LengthField() = default;
    virtual std::string text() const = 0;
    // Sets the text. A field that reacts to every change runs the rule again inside this call,
    // and the rule reads the text afresh when it returns.
    virtual void replace(const std::string& text) = 0;
    // Shows the rule's message; the text becomes "6" after it.
    virtual void refuse() = 0;
};

// One run of the rule, after a change of the field's text. Texts are UTF-8.
void runLengthRule(LengthField& field, std::string_view decimalSeparator);

struct LengthRuleOutcome {
    std::string text;      // what the field holds when the rule is done
    bool refused = false;  // whether the message was shown
};

// What a field of settings::kLengthFieldWidth characters, holding "6", holds after `text` is set
// into it.
LengthRuleOutcome settleLengthText(std::string_view text, std::string_view decimalSeparator);

}  // namespace orvik::generation
