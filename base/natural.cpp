// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/natural.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace orvik::base {

Natural::Natural(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

Natural Natural::fromLimbs(std::vector<std::uint32_t> limbs) {
    Natural n;
    n.limbs_ = std::move(limbs);
    n.trim();
    return n;
}

void Natural::wipe(void (*zero)(void*, std::size_t)) {
    zero(limbs_.data(), limbs_.size() * sizeof(std::uint32_t));
    limbs_.clear();
}

void Natural::trim() {
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}

int Natural::bitLength() const {
    if (limbs_.empty())
        return 0;
    return static_cast<int>(32 * (limbs_.size() - 1)) + std::bit_width(limbs_.back());
}

double Natural::log2() const {
    if (limbs_.empty())
        return -std::numeric_limits<double>::infinity();
    // The top 64 bits hold more than a double's 53, so the rest cannot move the result.
    const int bits = bitLength();
    const int shift = std::max(bits - 64, 0);
    std::uint64_t top = 0;
    for (int b = bits - 1; b >= shift; --b) {
        const auto limb = limbs_[static_cast<std::size_t>(b / 32)];
        top = top << 1 | ((limb >> (b % 32)) & 1u);
    }
    return std::log2(static_cast<double>(top)) + shift;
}

Natural& Natural::operator+=(const Natural& other) {
    if (limbs_.size() < other.limbs_.size())
        limbs_.resize(other.limbs_.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        carry += limbs_[i];
        if (i < other.limbs_.size())
            carry += other.limbs_[i];
        limbs_[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
        if (carry == 0 && i >= other.limbs_.size())
            break;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    return *this;
}

Natural& Natural::operator-=(const Natural& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t d = static_cast<std::int64_t>(limbs_[i]) - borrow;
        if (i < other.limbs_.size())
            d -= other.limbs_[i];
        else if (borrow == 0)
            break;
        borrow = d < 0 ? 1 : 0;
        limbs_[i] = static_cast<std::uint32_t>(d + (borrow << 32));
    }
    trim();
    return *this;
}

Natural& Natural::operator*=(std::uint32_t factor) {
    if (factor == 0) {
        limbs_.clear();
        return *this;
    }
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        carry += static_cast<std::uint64_t>(limb) * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    return *this;
}

std::strong_ordering Natural::operator<=>(const Natural& other) const {
    if (limbs_.size() != other.limbs_.size())
        return limbs_.size() <=> other.limbs_.size();
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        if (limbs_[i] != other.limbs_[i])
            return limbs_[i] <=> other.limbs_[i];
    }
    return std::strong_ordering::equal;
}

Natural Natural::power(std::uint32_t base, int exponent) {
    Natural result(1);
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

}  // namespace orvik::base
