// SPDX-License-Identifier: GPL-3.0-or-later
// The floor that keystream_floor replaces, kept for a while so that the change of measure can
// be seen: 16 symbols a line, each one byte of a buffered ChaCha20 keystream mapped onto 64
// symbols, written in place into a 64 KiB block, and nothing else.
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (sodium_init() < 0)
        return 1;
    const long lines = argc > 1 ? std::atol(argv[1]) : 100000;
    static constexpr char kSymbols[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-+";
    std::array<unsigned char, crypto_stream_chacha20_KEYBYTES> key{};
    std::array<unsigned char, crypto_stream_chacha20_NONCEBYTES> nonce{};
    randombytes_buf(key.data(), key.size());
    static std::array<unsigned char, 4096> stream;
    static std::array<char, 1 << 16> out;
    std::size_t next = stream.size();
    std::size_t used = 0;
    for (long line = 0; line < lines; ++line) {
        for (int i = 0; i < 16; ++i) {
            if (next == stream.size()) {
                crypto_stream_chacha20(stream.data(), stream.size(), nonce.data(), key.data());
                sodium_increment(nonce.data(), nonce.size());
                next = 0;
            }
            out[used++] = kSymbols[stream[next++] & 63];
        }
        out[used++] = '\n';
        if (used > out.size() - 32) {
            if (write(STDOUT_FILENO, out.data(), used) < 0)
                return 1;
            used = 0;
        }
    }
    return write(STDOUT_FILENO, out.data(), used) < 0;
}
