#include "settings/profile.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace orvik::settings {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineBreak = "\r\n";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool hasAny(std::string_view text, std::string_view bytes) {
    return text.find_first_of(bytes) != std::string_view::npos;
}

// string_view's find_first_of stops at a NUL in a const char*, so NUL is tested apart.
bool breaksLine(std::string_view text) {
    return hasAny(text, "\r\n") || text.find('\0') != std::string_view::npos;
}

bool safeSection(std::string_view section) {
    return !breaksLine(section) && !hasAny(section, "]");
}

// A key starting with '[' or ';' would be read back as a header or a comment.
bool safeKey(std::string_view key) {
    return !key.empty() && !breaksLine(key) && !hasAny(key, "=") && key.front() != '[' &&
           key.front() != ';';
}

bool safeValue(std::string_view value) {
    return !breaksLine(value);
}

struct Line {
    enum class Kind { Other, Header, Key };
    std::size_t begin = 0;  // the first byte of the text
    std::size_t end = 0;    // the end of the text, where its line break starts
    std::size_t next = 0;   // past the line break
    Kind kind = Kind::Other;
    std::string_view name;  // the section's or key's name, without blanks around it
    std::string_view rest;  // a key line's text after the '='
};

Line classify(std::string_view bytes, std::size_t begin, std::size_t end, std::size_t next) {
    Line line{begin, end, next, Line::Kind::Other, {}, {}};
    const std::string_view text = bytes.substr(begin, end - begin);
    const std::string_view body = trim(text);
    if (body.empty() || body.front() == ';') {
        return line;
    }
    if (body.front() == '[') {
        // A '[' line is never a key; it is a header once it is closed.
        const std::size_t close = body.find(']');
        if (close != std::string_view::npos) {
            line.kind = Line::Kind::Header;
            line.name = trim(body.substr(1, close - 1));
        }
        return line;
    }
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos) {
        line.kind = Line::Kind::Key;
        line.name = trim(text.substr(0, equals));
        line.rest = text.substr(equals + 1);
    }
    return line;
}

std::vector<Line> scan(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t begin = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (begin < bytes.size()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", begin), bytes.size());
        std::size_t next = end;
        if (next < bytes.size()) {
            next +=
                (bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n') ? 2 : 1;
        }
        lines.push_back(classify(bytes, begin, end, next));
        begin = next;
    }
    return lines;
}

// The lines of the first section of that name: its header and the index past its last line.
struct Section {
    std::size_t header;
    std::size_t end;
};

std::optional<Section> findSection(const std::vector<Line>& lines, std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Kind::Header && sameName(lines[i].name, name)) {
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != Line::Kind::Header) {
                ++end;
            }
            return Section{i, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const std::vector<Line>& lines, Section section,
                                   std::string_view key) {
    for (std::size_t i = section.header + 1; i < section.end; ++i) {
        if (lines[i].kind == Line::Kind::Key && sameName(lines[i].name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string readValue(std::string_view rest) {
    std::string_view value = trim(rest);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// What goes before text appended at the end, so that it starts on a line of its own.
std::string_view breakBeforeAppend(std::string_view bytes) {
    if (bytes.empty() || bytes == kByteOrderMark || bytes.back() == '\r' || bytes.back() == '\n') {
        return {};
    }
    return kLineBreak;
}

std::string keyLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

}  // namespace

ProfileDocument::ProfileDocument(std::string bytes) : bytes_(std::move(bytes)) {}

std::optional<std::string> ProfileDocument::value(std::string_view section,
                                                  std::string_view key) const {
    key = trim(key);
    if (key.empty()) {
        return std::nullopt;
    }
    const std::vector<Line> lines = scan(bytes_);
    const std::optional<Section> found = findSection(lines, trim(section));
    if (!found) {
        return std::nullopt;
    }
    const std::optional<std::size_t> line = findKey(lines, *found, key);
    if (!line) {
        return std::nullopt;
    }
    return readValue(lines[*line].rest);
}

void ProfileDocument::appendHeader(std::string_view section) {
    std::string appended(breakBeforeAppend(bytes_));
    appended += '[';
    appended += section;
    appended += ']';
    appended += kLineBreak;
    bytes_ += appended;
}

bool ProfileDocument::setValue(std::string_view section, std::string_view key,
                               std::string_view value) {
    section = trim(section);
    key = trim(key);
    if (!safeSection(section) || !safeKey(key) || !safeValue(value)) {
        return false;
    }
    const std::vector<Line> lines = scan(bytes_);
    const std::optional<Section> found = findSection(lines, section);
    if (!found) {
        appendHeader(section);
        bytes_ += keyLine(key, value);
        bytes_ += kLineBreak;
        return true;
    }
    if (const std::optional<std::size_t> present = findKey(lines, *found, key)) {
        const Line& line = lines[*present];
        bytes_.replace(line.begin, line.end - line.begin, keyLine(line.name, value));
        return true;
    }
    // After the last key line, so that blank lines and comments ahead of the next section stay
    // in front of it.
    std::size_t anchor = found->header;
    for (std::size_t i = found->header + 1; i < found->end; ++i) {
        if (lines[i].kind == Line::Kind::Key) {
            anchor = i;
        }
    }
    const Line& after = lines[anchor];
    std::string inserted(after.next == after.end ? kLineBreak : std::string_view{});
    inserted += keyLine(key, value);
    inserted += kLineBreak;
    bytes_.insert(after.next, inserted);
    return true;
}

bool ProfileDocument::emptySection(std::string_view section) {
    section = trim(section);
    if (!safeSection(section)) {
        return false;
    }
    const std::vector<Line> lines = scan(bytes_);
    const std::optional<Section> found = findSection(lines, section);
    if (!found) {
        appendHeader(section);
        return true;
    }
    // From the back, so that the offsets of the lines still to go stay valid.
    for (std::size_t i = found->end; i-- > found->header + 1;) {
        if (lines[i].kind == Line::Kind::Key) {
            bytes_.erase(lines[i].begin, lines[i].next - lines[i].begin);
        }
    }
    return true;
}

namespace {

// The file as a document: empty when it does not exist, nullopt when it cannot be read.
std::optional<ProfileDocument> load(const std::string& path) {
    platform::ReadResult read = platform::readFile(path);
    switch (read.status) {
        case platform::ReadResult::Status::Ok:
            return ProfileDocument(std::move(read.bytes));
        case platform::ReadResult::Status::Missing:
            return ProfileDocument();
        case platform::ReadResult::Status::Failed:
            break;
    }
    return std::nullopt;
}

template <typename Edit>
int editFile(const std::string& path, Edit edit) {
    std::optional<ProfileDocument> document = load(path);
    if (!document || !edit(*document)) {
        return 0;
    }
    return platform::replaceFile(path, document->bytes(), platform::FileAccess::Keep).ok ? 1 : 0;
}

}  // namespace

std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char* buffer, std::size_t size,
                                    const std::string& path) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::optional<std::string> value;
    if (const std::optional<ProfileDocument> document = load(path)) {
        value = document->value(section, key);
    }
    const std::string_view text = value ? std::string_view(*value) : defaultValue;
    const std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

int WritePrivateProfileString(std::string_view section, std::string_view key,
                              std::string_view value, const std::string& path) {
    return editFile(
        path, [&](ProfileDocument& document) { return document.setValue(section, key, value); });
}

int WritePrivateProfileSection(std::string_view section, std::span<const std::string> keyLines,
                               const std::string& path) {
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    for (const std::string& line : keyLines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            return 0;
        }
        const std::string_view text(line);
        const std::string_view key = trim(text.substr(0, equals));
        const std::string_view value = text.substr(equals + 1);
        if (!safeKey(key) || !safeValue(value)) {
            return 0;
        }
        entries.emplace_back(key, value);
    }
    return editFile(path, [&](ProfileDocument& document) {
        if (!document.emptySection(section)) {
            return false;
        }
        for (const auto& [key, value] : entries) {
            // The section has no keys of its own now, so a key already there came earlier in
            // this list; it wins, as the first of two equal lines would when read.
            if (!document.value(section, key)) {
                document.setValue(section, key, value);
            }
        }
        return true;
    });
}

}  // namespace orvik::settings
