#include "window/pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The pictures live in a static library, whose resource initialiser no linker keeps unless
// it is called.
static void loadPictures() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)loaded;
}

namespace orvik::window {

QIcon pictureIcon(const QString& name, std::initializer_list<int> sizes) {
    loadPictures();
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
    QIcon icon;
    for (int size : sizes) {
        for (int scale : {1, 2}) {
            QPixmap pixmap(size * scale, size * scale);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            renderer.render(&painter);
            painter.end();
            pixmap.setDevicePixelRatio(scale);
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

QIcon programIcon() {
    return pictureIcon(QStringLiteral("key"), {16, 32, 48});
}

}  // namespace orvik::window
