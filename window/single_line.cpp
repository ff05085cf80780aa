// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/single_line.h"

namespace orvik::window {
namespace {

bool breaksLine(QChar c) {
    switch (c.unicode()) {
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0085:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            return false;
    }
}

qsizetype firstBreak(const QString& text, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (breaksLine(text.at(i)))
            return i;
    }
    return -1;
}

}  // namespace

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
    const qsizetype first = firstBreak(input);
    if (first < 0)
        return Acceptable;
    // The field held one line before, so the breaks came with the text just put in, which ends
    // at the caret: the rest of that text goes, and what followed the caret stays.
    const qsizetype end = pos > first ? pos : input.size();
    input.remove(first, end - first);
    pos = static_cast<int>(first);
    if (const qsizetype left = firstBreak(input, first); left >= 0)
        input.truncate(left);
    return Acceptable;
}

}  // namespace orvik::window
