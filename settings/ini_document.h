// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The private-profile (INI) file of Windows, written here over plain files, read as Windows's
// own reader reads it.
//
// Names match without regard to ASCII case and without the blanks (space, tab) around them.
// A header's name runs to the last ']' of its line. The lines before the first header form the
// section with the empty name. Every other line that is not blank names a key; one without '='
// is a key without a value, which reads as missing, so that a later line of the same key is not
// searched. A line whose first non-blank character is ';' is a comment; the reader still finds
// one as a key named with its ';', though edits leave it alone.
// A value loses the blanks at its ends, then one pair of matching outer quotes. Names and values
// are C strings: each ends at its first NUL. Lines end in CR LF, LF or CR; new lines are written
// with CR LF. The first of two equal keys wins; a repeated section is not searched.
//
// A file is in the system's narrow encoding, with or without a UTF-8 byte-order mark, or in
// UTF-16 with a byte-order mark, little- or big-endian, as Windows editors save "Unicode" text.
// Names and values are always narrow text here; a UTF-16 file keeps its encoding when edited.
namespace orvik::settings {

// A private-profile file's bytes, edited in place: every byte not touched by an edit is kept.
class IniDocument {
  public:
    explicit IniDocument(std::string bytes = {});

    // The file as it stands after the edits, byte-order mark and encoding as read.
    std::string bytes() const;

    // The key's value, or nullopt when the section or key is missing or the key's line has no
    // '=' ("k=" gives "").
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Replaces the key's value on its own line (the line keeps the file's spelling of the key),
    // or adds the key after the section's last key line (after its header, or at the start of
    // the file for the nameless section, when it has none), or appends the section at the end.
    // false, and no change, when the text could add lines, keys or sections of its own: a
    // section with CR, LF, NUL or ']'; an empty key, one with CR, LF, NUL or '=', or one that
    // starts with '[' or ';'; a value with CR, LF or NUL.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    // Removes every key line of the section, with or without '='; its header, comments and
    // blank lines stay.
    // A missing section is appended as an empty header. false for a bad section name.
    bool emptySection(std::string_view section);

  private:
    // How the file came: narrow, or with the byte-order mark it began with.
    enum class Encoding { Narrow, Utf8Marked, Utf16Little, Utf16Big };
    bool wide() const;

    Encoding encoding_ = Encoding::Narrow;
    std::string bytes_;     // a narrow file's bytes after the mark
    std::u16string units_;  // a UTF-16 file's code units after the mark
    std::string oddByte_;   // a UTF-16 file's last byte when their count is odd
};

// Windows's GetPrivateProfileString over a file already read: copies the value, or the default
// when the section or key is missing, as at most size - 1 characters and a NUL. The default
// loses the spaces at its end, though never its first character, as on Windows. Returns the
// number copied; size 0 copies nothing.
std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char* buffer, std::size_t size,
                                    const IniDocument& file);

}  // namespace orvik::settings
