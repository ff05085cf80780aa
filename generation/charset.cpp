#include "generation/charset.h"

#include <algorithm>
#include <string_view>

#include "generation/conversions.h"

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

int charsetPosition(int n, float u) {
    // n * u is below n, so it always fits.
    return *toInt32(n * static_cast<double>(u));
}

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

std::string buildCharset(std::int16_t length, const CharsetOptions& options, Draws& draws) {
    const std::string set = symbolSet(options);
    const int n = static_cast<int>(set.size());
    if (!draws.reseeded())
        draws.reseed();

    std::string password;
    password.reserve(static_cast<std::size_t>(std::max<int>(length, 0)));
    for (int i = 0; i < length; ++i) {
        password += set[static_cast<std::size_t>(drawPosition(n, draws) - 1)];
    }
    return password;
}

}  // namespace orvik::generation
