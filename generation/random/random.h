// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvik::generation {

// Every draw is k / kDrawSteps for a whole k, 0 <= k < kDrawSteps: 24 bits, a float's mantissa.
inline constexpr std::uint32_t kDrawSteps = 1u << 24;

// The one generator the builders draw from.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Folds the time of day into the state. Many reseeds in one second pass the same value; none
    // of them may restart or repeat the sequence, and a reseed with the value of the one before
    // it changes nothing, so that a caller may leave it out.
    virtual void reseed(std::uint32_t secondsOfDay) = 0;
    // The next value u, 0 <= u < 1, with 24 random bits.
    virtual float draw() = 0;
    // The next 64 random bits, for choices that need only a few of them.
    virtual std::uint64_t drawBits() = 0;
    // The next `count` such words, as drawBits() would give them one by one.
    virtual void drawWords(std::uint64_t* words, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            words[i] = drawBits();
    }
    // The next words as drawWords() gives them, at least one and at most `room`; returns how
    // many. A generator that makes its words a block at a time may make a whole block in
    // `words` rather than copy it there.
    virtual std::size_t drawSomeWords(std::uint64_t* words, std::size_t room) {
        drawWords(words, room);
        return room;
    }
};

// A cryptographically secure generator: a ChaCha20 keystream (libsodium) whose key is replaced
// by the first bytes of every block it makes, so a captured state reveals no earlier draw.
// A reseed with a new time of day hashes it into the key (BLAKE2b); a reseed with the time
// already folded in changes nothing and the keystream goes on.
class SecureRandom final : public RandomSource {
  public:
    using Key = std::array<std::uint8_t, 32>;

    // Keyed from the operating system's entropy. Throws std::runtime_error when libsodium
    // cannot start.
    SecureRandom();
    // A fixed key: the same key gives the same draws, for reproducible statistical tests.
    explicit SecureRandom(const Key& key);
    ~SecureRandom() override;

    SecureRandom(const SecureRandom&) = delete;
    SecureRandom& operator=(const SecureRandom&) = delete;

    void reseed(std::uint32_t secondsOfDay) override;
    float draw() override;
    std::uint64_t drawBits() override;
    void drawWords(std::uint64_t* words, std::size_t count) override;
    // With room for a block, kBlockWords, and its own block used up, makes the next block in
    // `words`: without the copy and the wipe of a block that each of its words otherwise costs.
    std::size_t drawSomeWords(std::uint64_t* words, std::size_t room) override;

    static constexpr std::size_t kBlockBytes = 4096;
    static constexpr std::size_t kBlockWords = kBlockBytes / sizeof(std::uint64_t);

  private:
    static constexpr std::size_t kDrawBytes = 3;
    static constexpr std::size_t kKeyBytes = 32;
    // A block (kBlockBytes) holds the next key and then the draws. Its size is a whole number of
    // the 512 bytes that libsodium's vector code makes at once: a block that ends in part of
    // them costs a sixth more a byte. 64-bit words fill the rest exactly; 24-bit draws leave
    // its last two bytes unused.
    static_assert(kBlockBytes % 512 == 0);
    static_assert((kBlockBytes - kKeyBytes) % sizeof(std::uint64_t) == 0);

    // The next block at `block`, kBlockBytes, and its first bytes the next key.
    void makeBlock(unsigned char* block);
    void refill();
    void discardBlock();

    Key key_{};
    std::array<std::uint8_t, kBlockBytes> block_{};
    std::size_t next_ = kBlockBytes;
    std::optional<std::uint32_t> foldedTime_;
};

// A SecureRandom made at its first use: libsodium's start reads the system's entropy and picks
// its implementations, which touches pages of the library that a window only shown never needs.
// The first use throws where SecureRandom's start throws.
class DeferredSecureRandom final : public RandomSource {
  public:
    void reseed(std::uint32_t secondsOfDay) override { started().reseed(secondsOfDay); }
    float draw() override { return started().draw(); }
    std::uint64_t drawBits() override { return started().drawBits(); }
    void drawWords(std::uint64_t* words, std::size_t count) override {
        started().drawWords(words, count);
    }
    std::size_t drawSomeWords(std::uint64_t* words, std::size_t room) override {
        return started().drawSomeWords(words, room);
    }

  private:
    SecureRandom& started() {
        if (!random_)
            random_.emplace();
        return *random_;
    }

    std::optional<SecureRandom> random_;
};

}  // namespace orvik::generation
