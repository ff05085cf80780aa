// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QString>

// Every copy of a password the window makes carries the marks that ask clipboard managers to
// keep none of it.
namespace orvik::window {

// Puts `text` on the clipboard with the marks.
void copyPrivately(const QString& text);

// A text field whose copy and cut, by key or by its context menu, go through copyPrivately.
class PrivateLineEdit final : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void copySelection(bool cut);
};

}  // namespace orvik::window
