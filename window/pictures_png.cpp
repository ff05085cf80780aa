// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>

#include "window/pictures.h"

namespace orvik::window {

// This Qt has no Svg module: the build renders every picture to PNG at each size it is shown at,
// at each display scale, so that it stays crisp at 100 to 200 per cent. The icon picks the
// image that fits the pixels it is drawn on.
QIcon programIcon() {
    return pictureIcon(QStringLiteral("key"), {ORVIK_PROGRAM_ICON_PIXELS});
}

QIcon pictureIcon(const QString& name, std::initializer_list<int> sizes) {
    static constexpr int kPercents[] = {ORVIK_PICTURE_PERCENTS};
    QIcon icon;
    for (const int size : sizes) {
        for (const int percent : kPercents) {
            const int pixels = size * percent / 100;
            const QString path = QStringLiteral(":/pictures/%1-%2.png").arg(name).arg(pixels);
            if (QFile::exists(path))
                icon.addFile(path, QSize(pixels, pixels));
        }
    }
    return icon;
}

}  // namespace orvik::window
