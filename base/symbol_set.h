// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

// A set of printable ASCII symbols (the blank, 0x20, to the tilde, 0x7E): what a password may be
// made of. Anything else is never a member.
namespace orvik::base {

class SymbolSet {
  public:
    constexpr SymbolSet() = default;
    // The printable ASCII symbols of `symbols`; any other byte is dropped.
    constexpr explicit SymbolSet(std::string_view symbols) {
        for (const char c : symbols)
            insert(c);
    }

    static constexpr bool printable(char c) { return c >= ' ' && c <= '~'; }

    constexpr void insert(char c) {
        if (printable(c))
            word(c) |= bit(c);
    }
    constexpr bool contains(char c) const { return printable(c) && (word(c) & bit(c)) != 0; }
    constexpr int size() const { return std::popcount(low_) + std::popcount(high_); }
    constexpr bool empty() const { return (low_ | high_) == 0; }

    constexpr SymbolSet operator|(const SymbolSet& other) const {
        return {low_ | other.low_, high_ | other.high_};
    }
    constexpr SymbolSet operator&(const SymbolSet& other) const {
        return {low_ & other.low_, high_ & other.high_};
    }
    // The members of this set that are not in `other`.
    constexpr SymbolSet without(const SymbolSet& other) const {
        return {low_ & ~other.low_, high_ & ~other.high_};
    }
    constexpr bool includes(const SymbolSet& other) const { return other.without(*this).empty(); }
    constexpr bool operator==(const SymbolSet&) const = default;

    // The members in ascending order of their codes.
    std::string symbols() const {
        std::string out;
        for (char c = ' '; c <= '~'; ++c) {
            if (contains(c))
                out += c;
        }
        return out;
    }

  private:
    constexpr SymbolSet(std::uint64_t low, std::uint64_t high) : low_(low), high_(high) {}
    static constexpr std::uint64_t bit(char c) {
        return std::uint64_t{1} << (static_cast<unsigned char>(c) & 63u);
    }
    constexpr std::uint64_t& word(char c) { return c < 64 ? low_ : high_; }
    constexpr std::uint64_t word(char c) const { return c < 64 ? low_ : high_; }

    std::uint64_t low_ = 0, high_ = 0;
};

// The named classes of password rules.
inline constexpr SymbolSet kUpperSymbols("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
inline constexpr SymbolSet kLowerSymbols("abcdefghijklmnopqrstuvwxyz");
inline constexpr SymbolSet kDigitSymbols("0123456789");
// Every printable ASCII symbol that is neither a letter nor a digit, the blank included.
inline constexpr SymbolSet kSpecialSymbols(" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
inline constexpr SymbolSet kPrintableSymbols =
    kUpperSymbols | kLowerSymbols | kDigitSymbols | kSpecialSymbols;

// The symbols that read alike in common fonts: zero and the capital and small letter O; one,
// the small L, the capital I and the vertical bar.
inline constexpr std::string_view kLookAlikes = "0Oo1lI|";

}  // namespace orvik::base
