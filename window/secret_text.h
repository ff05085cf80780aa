// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

// The window's own copies of passwords, zeroed before their storage is freed. Qt's strings
// share their storage: only storage nothing else holds is zeroed; a text that a journal entry,
// the clipboard or a field still holds is only let go.
namespace orvik::window {

// Zeroes the text's storage when it is the only holder, and empties it.
void release(QString& text);

// Appends the text in UTF-8 to `out`, leaving no copy behind (QString::toStdString leaves one
// in a freed QByteArray). The caller wipes `out` (platform::wipe).
void appendUtf8(const QString& text, std::string& out);

}  // namespace orvik::window
