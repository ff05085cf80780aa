// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/flat_style.h"

#include <algorithm>
#include <cmath>

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace orvik::window {
namespace {

constexpr int kTitleIndent = 7;
constexpr int kTitlePadding = 2;

QColor lineColour(const QStyleOption* option) {
    return (option->state & QStyle::State_Enabled) ? QColor(100, 100, 100) : QColor(160, 160, 160);
}

// A thin line along the inside of `rect`, in whole device pixels (one below 200 per cent, then
// more), so that at 125, 150 or 175 per cent no side is lost to rounding or drawn twice as thick
// as another.
void drawLine(QPainter* painter, const QRectF& rect, const QColor& colour) {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int pixels = std::max(1, static_cast<int>(std::floor(scale)));
    QPen pen(colour, pixels);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const qreal inset = pixels / (2 * scale);
    painter->drawRect(rect.adjusted(inset, inset, -inset, -inset));
    painter->restore();
}

void drawCheckBox(const QStyleOption* option, QPainter* painter) {
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool grey = option->state & QStyle::State_NoChange;
    const QRect box = option->rect;
    QColor fill = enabled ? option->palette.color(QPalette::Base) : QColor(236, 236, 236);
    if (grey)
        fill = QColor(200, 200, 200);
    painter->fillRect(box, fill);
    drawLine(painter, box, lineColour(option));
    if (!(option->state & (QStyle::State_On | QStyle::State_NoChange)))
        return;

    const QColor mark =
        (enabled && !grey) ? option->palette.color(QPalette::Text) : QColor(120, 120, 120);
    const QRectF inner = QRectF(box).adjusted(3, 3, -3, -3);
    QPainterPath tick;
    tick.moveTo(inner.left(), inner.top() + inner.height() * 0.55);
    tick.lineTo(inner.left() + inner.width() * 0.4, inner.bottom());
    tick.lineTo(inner.right(), inner.top());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(mark, 1.8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->drawPath(tick);
    painter->restore();
}

// The focus mark: the frame's line in the highlight colour, doubled inwards, so that it shows
// at a glance and at any scale.
void drawFocusLine(QPainter* painter, const QRect& rect, const QStyleOption* option) {
    const QColor mark = option->palette.color(QPalette::Highlight);
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const qreal line = std::max(1, static_cast<int>(std::floor(scale))) / scale;
    drawLine(painter, rect, mark);
    drawLine(painter, QRectF(rect).adjusted(line, line, -line, -line), mark);
}

bool focused(const QStyleOption* option) {
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
}

bool boxRight(const QWidget* widget) {
    return widget && widget->property(FlatStyle::kBoxRight).toBool();
}

}  // namespace

FlatStyle::FlatStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    switch (element) {
        case PE_PanelLineEdit: {
            painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
            const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            if (frame && frame->lineWidth > 0) {
                if (focused(option))
                    drawFocusLine(painter, option->rect, option);
                else
                    drawLine(painter, option->rect, lineColour(option));
            }
            return;
        }
        case PE_FrameLineEdit:
        case PE_Frame:
            if (focused(option))
                drawFocusLine(painter, option->rect, option);
            else
                drawLine(painter, option->rect, lineColour(option));
            return;
        case PE_IndicatorCheckBox:
            drawCheckBox(option, painter);
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void FlatStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_CheckBox || !button || !boxRight(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The common style lays a check box out without asking the proxy, so the mirrored parts
    // are drawn here.
    QStyleOptionButton part = *button;
    part.rect = subElementRect(SE_CheckBoxIndicator, button, widget);
    drawPrimitive(PE_IndicatorCheckBox, &part, painter, widget);
    // These boxes are two lines tall, so a long caption wraps instead of being cut.
    drawItemText(painter, subElementRect(SE_CheckBoxContents, button, widget),
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                 button->palette, button->state & State_Enabled, button->text,
                 QPalette::WindowText);
    if (button->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*button);
        focus.rect = subElementRect(SE_CheckBoxFocusRect, button, widget);
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

void FlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Fusion marks no focused scroll bar.
        if (focused(option))
            drawFocusLine(painter, option->rect, option);
        return;
    }
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    drawLine(painter, subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget),
             lineColour(option));
    if (box->text.isEmpty())
        return;
    // The caption interrupts the top line.
    const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
    painter->fillRect(label.adjusted(-kTitlePadding, 0, kTitlePadding, 0),
                      option->palette.brush(QPalette::Window));
    drawItemText(painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                 option->palette, option->state & State_Enabled, box->text, QPalette::WindowText);
}

QRect FlatStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl subControl, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const int titleHeight = box->text.isEmpty() ? 0 : box->fontMetrics.height();
    const QRect frame = option->rect.adjusted(0, titleHeight / 2, 0, 0);
    switch (subControl) {
        case SC_GroupBoxFrame:
            return frame;
        case SC_GroupBoxLabel: {
            const int width = box->fontMetrics.horizontalAdvance(box->text);
            return {option->rect.left() + kTitleIndent + kTitlePadding, option->rect.top(), width,
                    titleHeight};
        }
        case SC_GroupBoxContents:
            return frame.adjusted(1, titleHeight - titleHeight / 2 + 1, -1, -1);
        default:
            return {};
    }
}

QRect FlatStyle::subElementRect(SubElement element, const QStyleOption* option,
                                const QWidget* widget) const {
    const bool checkBoxPart = element == SE_CheckBoxIndicator || element == SE_CheckBoxContents ||
                              element == SE_CheckBoxFocusRect || element == SE_CheckBoxClickRect;
    if (!checkBoxPart || !boxRight(widget)) {
        return QProxyStyle::subElementRect(element, option, widget);
    }
    const QRect whole = option->rect;
    QRect indicator = QProxyStyle::subElementRect(SE_CheckBoxIndicator, option, widget);
    indicator.moveRight(whole.right() - (indicator.left() - whole.left()));
    const int spacing = pixelMetric(PM_CheckBoxLabelSpacing, option, widget);
    const QRect caption(whole.left(), whole.top(), indicator.left() - spacing - whole.left(),
                        whole.height());
    switch (element) {
        case SE_CheckBoxIndicator:
            return indicator;
        case SE_CheckBoxContents:
        case SE_CheckBoxFocusRect:
            return caption;
        default:
            return whole;
    }
}

}  // namespace orvik::window
