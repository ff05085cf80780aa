// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/dialogs.h"

#include <QEvent>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "window/pictures.h"

namespace orvik::window {
namespace {

// Qt centres a box when it first shows, for the size it has then; the box's layout settles to
// its final size later, a window manager adds its frame later still, and may still move the
// window the box stands over. So the box is centred again each time one of them changes, and
// kept on the window's screen; the user's own moves of the box, which change none of them, are
// left alone.
class CentredOver final : public QObject {
  public:
    CentredOver(QMessageBox& box, QWidget* parent)
        : box_(box), parent_(parent ? parent->window() : nullptr) {
        box_.installEventFilter(this);
        if (parent_)
            parent_->installEventFilter(this);
    }
    ~CentredOver() override {
        if (parent_)
            parent_->removeEventFilter(this);
    }
    CentredOver(const CentredOver&) = delete;
    CentredOver& operator=(const CentredOver&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A window manager tells the frame it adds in its own time, with no event of its own:
        // by the box's first activation, which comes once the box is framed, it has.
        const bool firstActive = type == QEvent::WindowActivate && !activated_;
        if (watched == &box_ && type == QEvent::WindowActivate)
            activated_ = true;
        const bool box =
            watched == &box_ && (type == QEvent::Show || type == QEvent::Resize || firstActive ||
                                 (type == QEvent::Move && margins() != centredWith_));
        const bool window = watched == parent_ && (type == QEvent::Move || type == QEvent::Resize);
        if ((box || window) && box_.isVisible())
            centre();
        return false;
    }

  private:
    // What the window manager's frame adds around the box.
    QSize margins() const { return box_.frameGeometry().size() - box_.size(); }

    void centre() {
        if (!parent_ || !parent_->isVisible())
            return;
        centredWith_ = margins();
        // Until the box learns its frame it stands as if it had none, and a move places its
        // client area: the window's own frame, the same manager's, is the best guess of the box's.
        QRect frame = box_.frameGeometry();
        QPoint offset;  // from the frame's corner to where a move puts the box
        if (centredWith_.isNull()) {
            const QRect window = parent_->frameGeometry();
            offset = parent_->geometry().topLeft() - window.topLeft();
            frame.setSize(box_.size() + (window.size() - parent_->size()));
        }
        QPoint place =
            parent_->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
        if (const QScreen* screen = parent_->screen()) {
            const QRect area = screen->availableGeometry();
            place.setX(std::clamp(place.x(), area.left(),
                                  std::max(area.left(), area.right() + 1 - frame.width())));
            place.setY(std::clamp(place.y(), area.top(),
                                  std::max(area.top(), area.bottom() + 1 - frame.height())));
        }
        if (place + offset != box_.frameGeometry().topLeft())
            box_.move(place + offset);
    }

    QMessageBox& box_;
    QWidget* parent_;
    QSize centredWith_;
    bool activated_ = false;
};

QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton,
                                const QIcon& picture = {}) {
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    if (!picture.isNull())
        box.setIconPixmap(picture.pixmap(48));
    const CentredOver centred(box, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void MessageBoxDialogs::information(QWidget* parent, const QString& text, const QString& title) {
    ask(parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxDialogs::question(QWidget* parent, const QString& text, const QString& title,
                                 Default byDefault) {
    return ask(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
               byDefault == Default::Yes ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxDialogs::warning(QWidget* parent, const QString& text, const QString& title) {
    ask(parent, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxDialogs::about(QWidget* parent, const QString& text, const QString& title) {
    ask(parent, QMessageBox::NoIcon, title, text, QMessageBox::Ok, QMessageBox::Ok, programIcon());
}

}  // namespace orvik::window
