#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The private-profile (INI) file of Windows, written here over plain files.
//
// Names match without regard to ASCII case and without the blanks (space, tab) around them.
// Only a line whose first non-blank character is ';' is a comment. A value loses the blanks at
// its ends, then one pair of matching outer quotes. Lines end in CR LF, LF or CR; new lines are
// written with CR LF. The first of two equal keys wins; a repeated section is not searched.
namespace orvik::settings {

// A private-profile file's bytes, edited in place: every byte not touched by an edit is kept.
class ProfileDocument {
  public:
    explicit ProfileDocument(std::string bytes = {});

    const std::string& bytes() const { return bytes_; }

    // The key's value, or nullopt when the section or key is missing ("k=" gives "").
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Replaces the key's value on its own line (the line keeps the file's spelling of the key),
    // or adds the key after the section's last key line, or appends the section at the end.
    // false, and no change, when the text could add lines, keys or sections of its own: a
    // section with CR, LF, NUL or ']'; an empty key, one with CR, LF, NUL or '=', or one that
    // starts with '[' or ';'; a value with CR, LF or NUL.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    // Removes every key line of the section; its header, comments and blank lines stay.
    // A missing section is appended as an empty header. false for a bad section name.
    bool emptySection(std::string_view section);

  private:
    // A new "[section]" line at the end, after a line break if the last line lacks one.
    void appendHeader(std::string_view section);

    std::string bytes_;
};

// The Windows functions of the same names, over a file. Reading never creates or changes the
// file. A write reads the file (a missing one is empty; one that cannot be read is left alone
// and the write fails), edits it and replaces it atomically, keeping its permissions.

// Copies the value, or the default when the file, section or key is missing, as at most
// size - 1 characters and a NUL. Returns the number copied; size 0 copies nothing.
std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char* buffer, std::size_t size,
                                    const std::string& path);

// Non-zero when the value was written.
int WritePrivateProfileString(std::string_view section, std::string_view key,
                              std::string_view value, const std::string& path);

// Replaces the section's keys by the given "key=value" lines; an empty list empties it.
// Non-zero on success; 0 for a line without '=' or with an unsafe key or value.
int WritePrivateProfileSection(std::string_view section, std::span<const std::string> keyLines,
                               const std::string& path);

}  // namespace orvik::settings
