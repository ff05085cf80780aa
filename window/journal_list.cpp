// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/journal_list.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include <vector>

#include "journal/journal.h"
#include "platform/wipe.h"
#include "window/fonts.h"
#include "window/journal_delegate.h"
#include "window/private_copy.h"
#include "window/secret_text.h"

namespace orvik::window {

JournalList::JournalList(QWidget* parent)
    : QListWidget(parent), delegate_(new WidestEntryDelegate(this)) {
    setFont(courierFont(9.75, false));
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    // One size for every row, so that an add measures only the new entry, not the journal.
    setUniformItemSizes(true);
    setItemDelegate(delegate_);
}

bool JournalList::full() const {
    return count() >= journal::kMaxEntries;
}

void JournalList::append(const QString& password) {
    addItem(password);
}

// The entries' texts are taken out of them, and out of the delegate and the style, which keep
// the last one drawn: then each text is held only here, and is zeroed.
void JournalList::clearZeroed() {
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(count()));
    {
        const QSignalBlocker quiet(model());
        for (int i = 0; i < count(); ++i) {
            QListWidgetItem* entry = item(i);
            texts.push_back(entry->text());
            entry->setData(Qt::DisplayRole, QVariant());
        }
        if (!texts.empty())
            delegate_->letGoOfLastEntry(model()->index(0, 0));
    }
    for (QString& text : texts)
        release(text);
    clear();
}

std::string JournalList::exportText(std::string_view lineEnd) const {
    std::vector<std::string> entries(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i)
        appendUtf8(item(i)->text(), entries[static_cast<std::size_t>(i)]);
    std::string text = journal::exportText(entries, lineEnd);
    for (std::string& entry : entries)
        platform::wipe(entry);
    return text;
}

void JournalList::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        if (const QListWidgetItem* current = currentItem())
            copyPrivately(current->text());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace orvik::window
