// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QAccessibleInterface;

namespace orvik::window {

// A label that acts as a button: a left click (a press and a release inside it), or Space or
// Return while it has the focus, emits clicked(). Screen readers meet it as a button named by
// its accessible name, which it draws no caption for; it shows a focus mark when focused.
class ClickableLabel final : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    void click() { emit clicked(); }

    // For QAccessible::installFactory: the button interface of a ClickableLabel, else nullptr.
    static QAccessibleInterface* accessibleFactory(const QString& className, QObject* object);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvik::window
