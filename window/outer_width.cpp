// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/outer_width.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/window_frame.h"
#include "window/layout.h"

namespace orvik::window {

void OuterWidth::setTwips(int twips) {
    pixels_ = px(twips);
    apply();
}

void OuterWidth::apply() {
    if (pixels_ <= 0)
        return;
    // The system's own frame where it tells it (Windows); else Qt's, which is the window
    // manager's on Linux and equals the client where no frame is drawn.
    int border = window_.frameGeometry().width() - window_.geometry().width();
    // Only the Windows platform's window ids are the system's window handles.
    if (window_.testAttribute(Qt::WA_WState_Created) &&
        QGuiApplication::platformName() == QLatin1String("windows")) {
        if (const auto native =
                platform::nativeFrameWidth(static_cast<std::uintptr_t>(window_.winId())))
            border = qRound(*native / window_.devicePixelRatioF());
    }
    window_.setFixedWidth(pixels_ - border);
    keepOnScreen();
}

// A window widened near the right edge of a small screen (1366 pixels at 150 per cent) would
// put its close button and the panel's border out of reach: it moves left as far as it must,
// and keeps its left edge whenever it fits.
void OuterWidth::keepOnScreen() {
    const QScreen* screen = window_.screen();
    if (!window_.isVisible() || screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window_.frameGeometry();
    // At a fractional scale the area's logical width is rounded, possibly up, and the window's
    // pixels too: one pixel of room more keeps its last column on the screen.
    const qreal ratio = window_.devicePixelRatioF();
    const int rounding = ratio == std::floor(ratio) ? 0 : 1;
    const int left =
        std::max(area.left(), std::min(frame.left(), area.right() + 1 - pixels_ - rounding));
    if (left != frame.left())
        window_.move(left, frame.top());
}

}  // namespace orvik::window
