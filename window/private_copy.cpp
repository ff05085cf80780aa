// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/private_copy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace orvik::window {
namespace {

// The password managers' hint, and on Windows the registered formats that clipboard history,
// the cloud clipboard and monitoring tools read (Qt 6.4 sets none). Qt puts a MIME type
// "application/x-qt-windows-mime;value=\"NAME\"" on the clipboard as the registered format NAME.
struct PrivacyMark {
    const char* format;
    const char* value;
    int size;
};
constexpr PrivacyMark kPrivacyMarks[] = {
    {"x-kde-passwordManagerHint", "secret", 6},
#ifdef Q_OS_WIN
    {"application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\"",
     "\0\0\0\0", 4},
    {"application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\"", "\0\0\0\0", 4},
    {"application/x-qt-windows-mime;value=\"CanUploadToCloudClipboard\"", "\0\0\0\0", 4},
#endif
};

}  // namespace

void copyPrivately(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    for (const PrivacyMark& mark : kPrivacyMarks)
        data->setData(QString::fromLatin1(mark.format), QByteArray(mark.value, mark.size));
    QApplication::clipboard()->setMimeData(data);
}

void PrivateLineEdit::copySelection(bool cut) {
    // As QLineEdit itself: nothing to copy from a hidden text or an empty selection.
    if (!hasSelectedText() || echoMode() != QLineEdit::Normal)
        return;
    copyPrivately(selectedText());
    if (cut && !isReadOnly())
        del();
}

void PrivateLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy || event == QKeySequence::Cut) {
        copySelection(event == QKeySequence::Cut);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The standard menu's entries, in Qt's own words (translated by qtbase), with copy and cut
// through copyPrivately: Qt's own menu gives no way to reach its actions' targets.
void PrivateLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const char* text, QKeySequence::StandardKey key, bool enabled,
                                  auto slot) {
        QString caption = QCoreApplication::translate("QLineEdit", text);
        const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
        if (!keys.isEmpty())
            caption += QLatin1Char('\t') + keys;
        QAction* action = menu->addAction(caption, this, slot);
        action->setEnabled(enabled);
    };
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    const bool visible = echoMode() == QLineEdit::Normal;
    if (editable) {
        add("&Undo", QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
        add("&Redo", QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
        menu->addSeparator();
        add("Cu&t", QKeySequence::Cut, selected && visible, [this] { copySelection(true); });
    }
    add("&Copy", QKeySequence::Copy, selected && visible, [this] { copySelection(false); });
    if (editable) {
        add("&Paste", QKeySequence::Paste, !QApplication::clipboard()->text().isEmpty(),
            [this] { paste(); });
        add("Delete", QKeySequence::UnknownKey, selected, [this] { del(); });
    }
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, !text().isEmpty(), [this] { selectAll(); });
    menu->popup(event->globalPos());
}

}  // namespace orvik::window
