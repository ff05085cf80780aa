#include "generation/charset.h"

#include <algorithm>
#include <string_view>

namespace orvik::generation {
namespace {

constexpr std::string_view kLower = "qwertyuiopasdfghjklzxcvbnm";
constexpr std::string_view kDigits = "1234567890";
constexpr std::string_view kSpecial = "!@#$%^&()_-+=[]\\:;?/><";

int drawPosition(int n, Draws& draws) {
    for (;;) {
        if (const int position = charsetPosition(n, draws.draw()))
            return position;
    }
}

}  // namespace

std::string symbolSet(const CharsetOptions& options) {
    std::string set(kLower);
    if (options.digits)
        set += kDigits;
    if (options.special)
        set += kSpecial;
    if (options.upper) {
        for (char c : kLower)
            set += static_cast<char>(c - 'a' + 'A');
    }
    return set;
}

void CharsetBuilder::build(Draws& draws, std::string& password) const {
    const int n = static_cast<int>(set_.size());
    if (!draws.reseeded())
        draws.reseed();
    password.reserve(password.size() + static_cast<std::size_t>(std::max<int>(length_, 0)));
    for (int i = 0; i < length_; ++i)
        password += set_[static_cast<std::size_t>(drawPosition(n, draws) - 1)];
}

std::string buildCharset(std::int16_t length, const CharsetOptions& options, Draws& draws) {
    std::string password;
    CharsetBuilder(length, options).build(draws, password);
    return password;
}

}  // namespace orvik::generation
