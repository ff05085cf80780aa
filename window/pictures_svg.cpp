// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pictures.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QResource>
#include <QSvgRenderer>

#include <memory>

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
namespace {

// Pixels rendered at build time (orvik-svg-render rgba), or a null image where there are none
// of this size.
QImage renderedPixels(const QString& path, int pixels) {
    const QByteArray rgba = QResource(path).uncompressedData();
    if (rgba.size() != pixels * pixels * 4)
        return {};
    // A copy in the form the raster engine draws, made before the bytes go away.
    return QImage(reinterpret_cast<const uchar*>(rgba.constData()), pixels, pixels,
                  QImage::Format_RGBA8888_Premultiplied)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Draws the picture at the size it is asked for, when it is first asked for: rendering every
// size up front would cost start-up time for images that are never shown. The sizes shown at
// the usual display scales were rendered at build time: drawing the SVG at start-up cost more
// than the rest of making the buttons.
class PictureEngine final : public QIconEngine {
  public:
    PictureEngine(QString name, QList<QSize> sizes)
        : name_(std::move(name)), sizes_(std::move(sizes)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = scaledPixmap(rect.size() * scale, mode, state, scale);
        painter->drawPixmap(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // As QIcon asks: `size` is in device pixels already, `scale` what they will be shown at.
    QPixmap scaledPixmap(const QSize& pixels, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        const QString key = QStringLiteral("orvik:%1:%2x%3:%4")
                                .arg(name_)
                                .arg(pixels.width())
                                .arg(pixels.height())
                                .arg(int(mode));
        QPixmap image;
        if (!QPixmapCache::find(key, &image)) {
            const QImage ready = pixels.width() == pixels.height()
                                     ? renderedPixels(QStringLiteral(":/picture-pixels/%1-%2.rgba")
                                                          .arg(name_)
                                                          .arg(pixels.width()),
                                                      pixels.width())
                                     : QImage();
            if (!ready.isNull()) {
                image = QPixmap::fromImage(ready);
            } else {
                image = QPixmap(pixels);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                renderer().render(&painter);
                painter.end();
            }
            if (mode == QIcon::Disabled)
                image = QIcon(image).pixmap(pixels, mode, state);
            QPixmapCache::insert(key, image);
        }
        image.setDevicePixelRatio(scale);
        return image;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }
    QIconEngine* clone() const override { return new PictureEngine(name_, sizes_); }
    QString key() const override { return QStringLiteral("orvik-picture"); }

  private:
    // Parsed once, should a size be drawn several times.
    QSvgRenderer& renderer() {
        if (!renderer_)
            renderer_ = std::make_unique<QSvgRenderer>(QStringLiteral(":/icons/%1.svg").arg(name_));
        return *renderer_;
    }

    QString name_;
    QList<QSize> sizes_;
    std::unique_ptr<QSvgRenderer> renderer_;
};

}  // namespace

// From pixels rendered at build time: the X11 platform draws the window's icon at every size it
// is offered the moment the window shows. Rendering the SVG three times costs more, and so does
// a PNG, which has Qt's image plug-ins loaded to ask what the file is.
QIcon programIcon() {
    QIcon icon;
    for (const int pixels : {ORVIK_PROGRAM_ICON_PIXELS}) {
        const QImage image =
            renderedPixels(QStringLiteral(":/window-icon/key-%1.rgba").arg(pixels), pixels);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QIcon pictureIcon(const QString& name, std::initializer_list<int> sizes) {
    loadPictures();
    QList<QSize> list;
    for (int size : sizes)
        list.append(QSize(size, size));
    return QIcon(new PictureEngine(name, list));
}

}  // namespace orvik::window
