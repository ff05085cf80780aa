// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

namespace orvik::window {

// Makes a text field one line, as a Windows single-line edit box is: of a text with line breaks
// that arrives (pasted, dropped, typed, from an input method or set by the program), only what
// comes before its first break goes in, and the text after the caret stays. The breaks are
// Unicode's mandatory ones: LF, VT, FF, CR, NEL, the line and the paragraph separator.
class SingleLineValidator final : public QValidator {
    Q_OBJECT
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

}  // namespace orvik::window
