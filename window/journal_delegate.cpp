// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/journal_delegate.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QStyle>

namespace orvik::window {

// Keeps one running maximum of the row sizes, so that sizeHint gives the same answer for every
// index. Rows below measured_ are already counted in widest_, and a call measures just those from
// there to the row count. The model's signals, connected here, reset both when counted rows may
// have changed. The view must already have its model, since its signals are connected once, at
// construction.
WidestEntryDelegate::WidestEntryDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {
    const QAbstractItemModel* model = view->model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int) {
                // With 5 rows measured, an append has first = 5 and keeps the maximum; an insert
                // at 2 shifts measured rows, so counting restarts.
                if (first < measured_)
                    forget();
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &WidestEntryDelegate::forget);
    connect(model, &QAbstractItemModel::rowsMoved, this, &WidestEntryDelegate::forget);
    connect(model, &QAbstractItemModel::dataChanged, this, &WidestEntryDelegate::forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, &WidestEntryDelegate::forget);
    connect(model, &QAbstractItemModel::modelReset, this, &WidestEntryDelegate::forget);
}

QSize WidestEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Another font, or the same at another scale, measures every entry again.
    if (option.font != font_ || option.fontMetrics.height() != fontHeight_) {
        measured_ = 0;
        widest_ = QSize();
        font_ = option.font;
        fontHeight_ = option.fontMetrics.height();
    }
    const QAbstractItemModel* model = view_->model();
    const int rows = model->rowCount(view_->rootIndex());
    // Width and height grow separately: 80x16 and 60x20 give 80x20. An empty list returns the
    // invalid QSize.
    for (; measured_ < rows; ++measured_)
        widest_ = widest_.expandedTo(QStyledItemDelegate::sizeHint(
            option, model->index(measured_, view_->modelColumn(), view_->rootIndex())));
    return widest_;
}

void WidestEntryDelegate::letGoOfLastEntry(const QModelIndex& blank) const {
    QStyleOptionViewItem option;
    option.initFrom(view_);
    initStyleOption(&option, blank);
    // The returned rectangle is dropped; the call is made for the layout it causes.
    view_->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view_);
}

void WidestEntryDelegate::forget() {
    measured_ = 0;
    widest_ = QSize();
}

}  // namespace orvik::window
