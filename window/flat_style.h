// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace orvik::window {

// Fusion, with the flat look: frames, text boxes, list boxes, labels and check boxes drawn with
// a single thin line instead of a sunken or etched edge, and frame captions set into the top
// line. A check box whose property kBoxRight is true has its box right of the caption.
class FlatStyle final : public QProxyStyle {
    Q_OBJECT
  public:
    static constexpr const char* kBoxRight = "orvikBoxRight";

    FlatStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
};

}  // namespace orvik::window
