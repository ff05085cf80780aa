// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

// Unsigned integers of any size, for exact counts of passwords (95^999 is about 2^6563). Only
// what counting needs: sums, differences, products with a small factor, comparison and the
// logarithm. Arithmetic, not cryptography.
namespace orvik::base {

class Natural {
  public:
    Natural() = default;
    explicit Natural(std::uint64_t value);

    bool isZero() const { return limbs_.empty(); }
    // The number of binary digits; 0 for zero.
    int bitLength() const;
    // log2 of the value, with a double's precision; minus infinity for zero.
    double log2() const;

    Natural& operator+=(const Natural& other);
    // Precondition: other <= *this.
    Natural& operator-=(const Natural& other);
    Natural& operator*=(std::uint32_t factor);

    friend Natural operator+(Natural a, const Natural& b) { return a += b; }
    friend Natural operator-(Natural a, const Natural& b) { return a -= b; }
    friend Natural operator*(Natural a, std::uint32_t b) { return a *= b; }

    std::strong_ordering operator<=>(const Natural& other) const;
    bool operator==(const Natural& other) const = default;

    // base^exponent.
    static Natural power(std::uint32_t base, int exponent);

    // The 32-bit digits, least significant first, without leading zeros.
    const std::vector<std::uint32_t>& limbs() const { return limbs_; }
    static Natural fromLimbs(std::vector<std::uint32_t> limbs);

    // Overwrites the digits with `zero` (platform::wipe, which no compiler leaves out) and leaves
    // zero, for a value drawn at random.
    void wipe(void (*zero)(void* data, std::size_t size));

  private:
    void trim();

    std::vector<std::uint32_t> limbs_;
};

}  // namespace orvik::base
