// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/secret_text.h"

#include <QByteArray>

#include "platform/wipe.h"

namespace orvik::window {

void release(QString& text) {
    // A detached string's data() is its own storage, never a copy; a shared or static one is
    // not ours to write.
    if (text.isDetached() && !text.isEmpty())
        platform::wipe(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

void appendUtf8(const QString& text, std::string& out) {
    QByteArray bytes = text.toUtf8();
    out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (bytes.isDetached() && !bytes.isEmpty())
        platform::wipe(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace orvik::window
