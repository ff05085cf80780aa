// SPDX-License-Identifier: GPL-3.0-or-later
// Looks for passwords in the memory of a stopped process: every password of PASSWORDS_FILE (one
// a line) in UTF-8, UTF-16 and UTF-32, in every readable mapping of PID. Prints how many of them
// are found at all, and where: each mapping (the heap, anonymous memory, a library's data) and
// encoding with its count of copies. Reads /proc/PID/mem, which takes root or the same user and
// a process that is not shut against it.
//   scan_memory PID PASSWORDS_FILE
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Pattern {
    std::size_t password;
    const char* encoding;
    std::string bytes;
};

// UTF-8 text to its code points; the passwords are valid UTF-8, as the journal file holds them.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t c = more == 0 ? lead : lead & (0x3F >> more);
        for (std::size_t k = 1; k <= more && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += c;
        i += more + 1;
    }
    return out;
}

std::vector<Pattern> patternsOf(const std::vector<std::string>& passwords) {
    std::vector<Pattern> patterns;
    for (std::size_t i = 0; i < passwords.size(); ++i) {
        std::string utf16, utf32;
        for (const char32_t c : codePoints(passwords[i])) {
            const auto unit = [&](char16_t u) {
                utf16 += static_cast<char>(u & 0xFF);
                utf16 += static_cast<char>(u >> 8);
            };
            if (c < 0x10000) {
                unit(static_cast<char16_t>(c));
            } else {
                unit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                unit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            }
            for (int shift = 0; shift < 32; shift += 8)
                utf32 += static_cast<char>((c >> shift) & 0xFF);
        }
        patterns.push_back({i, "UTF-8", passwords[i]});
        patterns.push_back({i, "UTF-16", utf16});
        patterns.push_back({i, "UTF-32", utf32});
    }
    return patterns;
}

struct Mapping {
    unsigned long begin, end;
    std::string name;
};

std::vector<Mapping> readableMappings(const std::string& pid) {
    std::vector<Mapping> mappings;
    std::ifstream maps("/proc/" + pid + "/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, name;
        fields >> range >> permissions >> offset >> device >> inode;
        std::getline(fields >> std::ws, name);
        if (permissions[0] != 'r' || name == "[vvar]" || name == "[vsyscall]")
            continue;
        const std::size_t dash = range.find('-');
        mappings.push_back({std::stoul(range.substr(0, dash), nullptr, 16),
                            std::stoul(range.substr(dash + 1), nullptr, 16),
                            name.empty() ? "[anonymous]" : name});
    }
    return mappings;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: scan_memory PID PASSWORDS_FILE\n");
        return 2;
    }
    const std::string pid = argv[1];
    std::vector<std::string> passwords;
    std::ifstream file(argv[2], std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (!line.empty())
            passwords.push_back(line);
    }
    const std::vector<Pattern> patterns = patternsOf(passwords);

    const int memory = ::open(("/proc/" + pid + "/mem").c_str(), O_RDONLY);
    if (memory < 0) {
        std::perror("scan_memory: /proc/PID/mem");
        return 1;
    }
    std::set<std::size_t> found;
    std::map<std::tuple<std::string, std::string>, int> copies;  // (mapping, encoding)
    for (const Mapping& mapping : readableMappings(pid)) {
        std::string bytes(mapping.end - mapping.begin, '\0');
        const ssize_t got =
            ::pread(memory, bytes.data(), bytes.size(), static_cast<off_t>(mapping.begin));
        if (got <= 0)
            continue;
        bytes.resize(static_cast<std::size_t>(got));
        for (const Pattern& pattern : patterns) {
            const std::boyer_moore_horspool_searcher searcher(pattern.bytes.begin(),
                                                              pattern.bytes.end());
            for (auto at = std::search(bytes.begin(), bytes.end(), searcher); at != bytes.end();
                 at = std::search(at + 1, bytes.end(), searcher)) {
                found.insert(pattern.password);
                ++copies[{mapping.name, pattern.encoding}];
            }
        }
    }
    std::printf("%zu of %zu passwords in memory", found.size(), passwords.size());
    // Which ones, by their place in the journal, when not all of them are.
    if (found.size() < passwords.size()) {
        for (const std::size_t index : found)
            std::printf(" #%zu", index + 1);
    }
    std::printf("\n");
    for (const auto& [where, count] : copies)
        std::printf("  %5d  %-7s %s\n", count, std::get<1>(where).c_str(),
                    std::get<0>(where).c_str());
    return 0;
}
