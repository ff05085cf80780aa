// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/random/random.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "base/said.h"
#include "platform/wipe.h"

namespace orvik::generation {
namespace {

static_assert(std::tuple_size_v<SecureRandom::Key> == crypto_stream_chacha20_KEYBYTES);

void startSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error(std::string(
            base::text(base::said("не запускается libsodium, источник случайных чисел"))));
}

}  // namespace

SecureRandom::SecureRandom() {
    startSodium();
    randombytes_buf(key_.data(), key_.size());
}

SecureRandom::SecureRandom(const Key& key) : key_(key) {
    startSodium();
}

SecureRandom::~SecureRandom() {
    platform::wipe(key_.data(), key_.size());
    platform::wipe(block_.data(), block_.size());
}

void SecureRandom::reseed(std::uint32_t secondsOfDay) {
    if (foldedTime_ == secondsOfDay)
        return;
    foldedTime_ = secondsOfDay;

    static constexpr unsigned char kContext[] = "orvik reseed";
    unsigned char message[sizeof kContext + 4];
    std::copy(std::begin(kContext), std::end(kContext), message);
    for (int i = 0; i < 4; ++i) {
        message[sizeof kContext + i] = static_cast<unsigned char>(secondsOfDay >> (8 * i));
    }
    Key next{};
    crypto_generichash(next.data(), next.size(), message, sizeof message, key_.data(), key_.size());
    key_ = next;
    platform::wipe(next.data(), next.size());
    // The rest of the block came from the old key; the next draw starts from the new one.
    discardBlock();
}

float SecureRandom::draw() {
    if (next_ + kDrawBytes > block_.size()) [[unlikely]]
        refill();  // out of line, so that the usual draw saves no registers
    std::uint8_t* bytes = block_.data() + next_;
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) |
                               static_cast<std::uint32_t>(bytes[1]) << 8 |
                               static_cast<std::uint32_t>(bytes[2]) << 16;
    // Inline, since a call per draw would cost more than the draw itself.
    volatile std::uint8_t* spent = bytes;
    for (std::size_t i = 0; i < kDrawBytes; ++i)
        spent[i] = 0;
    next_ += kDrawBytes;
    // 24 bits fill a float's mantissa exactly, so the quotient is exact and below 1.
    return static_cast<float>(bits) / static_cast<float>(kDrawSteps);
}

std::uint64_t SecureRandom::drawBits() {
    if (next_ + sizeof(std::uint64_t) > block_.size()) [[unlikely]]
        refill();
    std::uint8_t* bytes = block_.data() + next_;
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes, sizeof bits);
    // One plain store: the block outlives this call and is next written by the keystream's
    // refill, which no compiler can see into, so the store cannot be left out.
    std::memset(bytes, 0, sizeof bits);
    next_ += sizeof bits;
    return bits;
}

void SecureRandom::drawWords(std::uint64_t* words, std::size_t count) {
    while (count > 0) {
        if (next_ + sizeof(std::uint64_t) > block_.size())
            refill();
        const std::size_t taken = std::min(count, (block_.size() - next_) / sizeof(std::uint64_t));
        const std::size_t bytes = taken * sizeof(std::uint64_t);
        std::memcpy(words, block_.data() + next_, bytes);
        std::memset(block_.data() + next_, 0, bytes);  // a plain store suffices, as above
        next_ += bytes;
        words += taken;
        count -= taken;
    }
}

std::size_t SecureRandom::drawSomeWords(std::uint64_t* words, std::size_t room) {
    const std::size_t left = (block_.size() - next_) / sizeof(std::uint64_t);
    if (left > 0 || room < kBlockWords) {
        const std::size_t count = left > 0 ? std::min(room, left) : room;
        drawWords(words, count);
        return count;
    }
    // The bytes left over, fewer than a word, are given up, as drawWords gives them up.
    platform::wipe(block_.data() + next_, block_.size() - next_);
    next_ = block_.size();
    auto* bytes = reinterpret_cast<unsigned char*>(words);
    makeBlock(bytes);
    // The words move down over the key: one pass of vector copies, where handing them over
    // from block_ would cost a copy and a wipe. The block's last key-sized bytes, now copies,
    // are wiped.
    std::memmove(bytes, bytes + key_.size(), kBlockBytes - key_.size());
    platform::wipe(bytes + kBlockBytes - key_.size(), key_.size());
    return kBlockWords - key_.size() / sizeof(std::uint64_t);
}

void SecureRandom::makeBlock(unsigned char* block) {
    // Every key makes one block only, so the all-zero nonce is never reused with a key.
    static constexpr std::array<unsigned char, crypto_stream_chacha20_NONCEBYTES> kNonce{};
    crypto_stream_chacha20(block, kBlockBytes, kNonce.data(), key_.data());
    std::copy_n(block, key_.size(), key_.begin());
}

[[gnu::noinline]] void SecureRandom::refill() {
    makeBlock(block_.data());
    platform::wipe(block_.data(), key_.size());
    next_ = key_.size();
}

void SecureRandom::discardBlock() {
    platform::wipe(block_.data(), block_.size());
    next_ = block_.size();
}

}  // namespace orvik::generation
