// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a password program: lines of 16 symbols from a ChaCha20 keystream, each symbol one
// table look-up written in place into a 64 KiB block, and nothing else.
//
//   keystream_floor COUNT BYTES
//
// Each line takes BYTES of keystream, the entropy of the line it stands for rounded up to whole
// bytes, and its symbol i is the byte at bit i * BYTES / 2 of them: no exact draw takes fewer
// random bits, nor can a line be printed with less than a look-up a symbol. (Appending each symbol
// to a std::string instead, as this program once did, more than doubles its time and makes a floor
// that others can beat.)
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kLength = 16;
constexpr std::size_t kBlock = 1 << 16;
constexpr char kSymbols[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-+";

std::array<unsigned char, crypto_stream_chacha20_KEYBYTES> key;
std::array<unsigned char, crypto_stream_chacha20_NONCEBYTES> nonce;
// One byte more than a block: the last symbol's byte may straddle the line's end.
std::array<unsigned char, kBlock + 1> stream;
std::array<char, kBlock> out;

void makeStream() {
    crypto_stream_chacha20(stream.data(), kBlock, nonce.data(), key.data());
    sodium_increment(nonce.data(), nonce.size());
}

// Writes a full block out; false when the write failed.
bool flush(std::size_t& used, std::size_t room) {
    if (used + room <= out.size())
        return true;
    const bool written = write(STDOUT_FILENO, out.data(), used) >= 0;
    used = 0;
    return written;
}

// The byte at bit `bit` of `in`, read as one little-endian bit string.
[[gnu::always_inline]] inline unsigned char byteAt(const unsigned char* in, int bit) {
    std::uint16_t two;
    std::memcpy(&two, in + bit / 8, 2);
    return static_cast<unsigned char>(two >> (bit % 8));
}

// The bit places are constants, so that each symbol is a load, a shift, a look-up and a store.
template <int kBytes>
int entropyLines(long lines) {
    static char table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = kSymbols[i % 64];
    std::size_t next = kBlock, used = 0;
    for (long line = 0; line < lines; ++line) {
        if (next + kBytes > kBlock) {
            makeStream();
            next = 0;
        }
        const unsigned char* in = stream.data() + next;
        char* at = out.data() + used;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((at[I] = table[byteAt(in, static_cast<int>(I) * 8 * kBytes / kLength)]), ...);
        }
        (std::make_index_sequence<kLength>{});
        at[kLength] = '\n';
        next += kBytes;
        used += kLength + 1;
        if (!flush(used, kLength + 1))
            return 1;
    }
    return write(STDOUT_FILENO, out.data(), used) < 0;
}

template <int kBytes = 1>
int entropyLines(int bytes, long lines) {
    if constexpr (kBytes <= 32) {
        return bytes == kBytes ? entropyLines<kBytes>(lines)
                               : entropyLines<kBytes + 1>(bytes, lines);
    } else {
        return 2;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (sodium_init() < 0 || argc != 3)
        return 2;
    randombytes_buf(key.data(), key.size());
    return entropyLines(std::atoi(argv[2]), std::atol(argv[1]));
}
