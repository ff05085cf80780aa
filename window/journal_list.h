// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <QString>

#include <string>
#include <string_view>

namespace orvik::window {

class WidestEntryDelegate;

// The journal's list: the passwords kept in this run, in the order they came. Its copies of a
// password are zeroed when it lets them go, and Ctrl+C copies the current entry with the marks
// that ask clipboard managers to keep none of it.
class JournalList final : public QListWidget {
    Q_OBJECT
  public:
    explicit JournalList(QWidget* parent);

    // As many entries as a 16-bit signed count holds: no more can be appended.
    bool full() const;
    void append(const QString& password);
    // Every entry gone, its text zeroed.
    void clearZeroed();
    // Every entry followed by `lineEnd`, in UTF-8 (journal::exportText). The caller wipes it.
    std::string exportText(std::string_view lineEnd) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    WidestEntryDelegate* delegate_;
};

}  // namespace orvik::window
