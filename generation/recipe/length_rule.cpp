// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/recipe/length_rule.h"

#include "settings/number_text.h"

namespace orvik::generation {
namespace {

constexpr auto kFieldCharacters = static_cast<std::size_t>(settings::kLengthFieldWidth);
constexpr auto kShortest = base::decimal<settings::kShortestLength>();

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        const bool starts = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (starts && seen++ == count)
            break;
    }
    return std::string(text.substr(0, end));
}

// A field of three characters that runs the rule on every change, as the window's does.
class TextField final : public LengthField {
  public:
    explicit TextField(std::string_view separator) : separator_(separator) {}

    std::string text() const override { return text_; }
    void replace(const std::string& text) override {
        std::string cut = firstCharacters(text, kFieldCharacters);
        if (cut == text_)
            return;
        text_ = std::move(cut);
        runLengthRule(*this, separator_);
    }
    void refuse() override { refused_ = true; }
    bool refused() const { return refused_; }

  private:
    std::string_view separator_;
    std::string text_ = "6";
    bool refused_ = false;
};

}  // namespace

void runLengthRule(LengthField& field, std::string_view separator) {
    // A number text whose integer value lies outside the 32-bit range (3e9 and up, reachable
    // only by pasting or from the settings file) has no integer value to test; it is treated
    // like a text that is not a number: the message, then "6".
    const std::string changed = field.text();
    if (const auto value = settings::textToInt32(changed, separator)) {
        if (*value < 0)
            field.replace(
                settings::shortForm(*settings::parseNumber(changed, separator), separator));
        const auto again = settings::textToInt32(field.text(), separator);
        if (again && *again < settings::kShortestLength)
            field.replace(std::string(kShortest.view()));
    } else if (!changed.empty()) {
        field.refuse();
        field.replace("6");
    }

    const std::string now = field.text();
    if (now.empty()) {
        field.replace(std::string(kShortest.view()));
    } else if (const auto number = settings::parseNumber(now, separator)) {
        field.replace(settings::shortForm(*number, separator));
    }
}

LengthRuleOutcome settleLengthText(std::string_view text, std::string_view separator) {
    TextField field(separator);
    field.replace(std::string(text));
    return {field.text(), field.refused()};
}

}  // namespace orvik::generation
