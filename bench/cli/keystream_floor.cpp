// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a password program: 16 symbols a line, each one byte of a buffered ChaCha20
// keystream mapped onto 64 symbols, and nothing else. No password program can do less work.
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[]) {
    if (sodium_init() < 0)
        return 1;
    const long lines = argc > 1 ? std::atol(argv[1]) : 100000;
    static constexpr char kSymbols[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-+";
    std::array<unsigned char, crypto_stream_chacha20_KEYBYTES> key{};
    std::array<unsigned char, crypto_stream_chacha20_NONCEBYTES> nonce{};
    randombytes_buf(key.data(), key.size());
    std::array<unsigned char, 4096> stream{};
    std::size_t next = stream.size();
    std::string out;
    out.reserve(1 << 16);
    for (long line = 0; line < lines; ++line) {
        for (int i = 0; i < 16; ++i) {
            if (next == stream.size()) {
                crypto_stream_chacha20(stream.data(), stream.size(), nonce.data(), key.data());
                sodium_increment(nonce.data(), nonce.size());
                next = 0;
            }
            out += kSymbols[stream[next++] & 63];
        }
        out += '\n';
        if (out.size() > (1 << 16) - 32) {
            if (write(STDOUT_FILENO, out.data(), out.size()) < 0)
                return 1;
            out.clear();
        }
    }
    return write(STDOUT_FILENO, out.data(), out.size()) < 0;
}
