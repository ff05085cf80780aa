// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

class QListView;

namespace orvik::window {

// Gives every row of a list the size of its widest entry. With the list's uniform item sizes,
// an add then measures the new entry alone rather than every entry again, so that it costs the
// same at any length of the journal, while the horizontal scroll still reaches the end of the
// longest one. Entries are only ever appended or all cleared; anything else measures afresh.
class WidestEntryDelegate final : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit WidestEntryDelegate(QListView* view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Qt keeps the last entry drawn or measured, text and all, until it draws another: Qt's
    // delegate the roles it read, the style the layout it made. Reading and laying out `blank`,
    // an entry that holds no text, lets both go.
    void letGoOfLastEntry(const QModelIndex& blank) const;

  private:
    void forget();

    const QListView* view_;
    // Rows measured so far, their widest size, and the font they were measured in.
    mutable int measured_ = 0;
    mutable QSize widest_;
    mutable QFont font_;
    mutable int fontHeight_ = 0;
};

}  // namespace orvik::window
