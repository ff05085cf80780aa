#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace orvik::window {

// A label that reports a left click: a press and a release inside it.
class ClickableLabel final : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            event->accept();
            return;
        }
        QLabel::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            event->accept();
            emit clicked();
            return;
        }
        QLabel::mouseReleaseEvent(event);
    }
};

}  // namespace orvik::window
