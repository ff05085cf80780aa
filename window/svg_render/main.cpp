// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG picture at given pixel sizes, for builds whose Qt has no Svg module and for
// pictures that must be ready at once.
//   orvik-svg-render png PICTURE.svg FOLDER NAME PIXELS...   writes FOLDER/NAME-<PIXELS>.png
//   orvik-svg-render rgba PICTURE.svg FOLDER NAME PIXELS...  writes FOLDER/NAME-<PIXELS>.rgba:
//       the pixels row by row, each R, G, B, A bytes, premultiplied (nothing to decode)
//   orvik-svg-render ico PICTURE.svg FILE.ico PIXELS...      writes one icon with every size
//   orvik-svg-render panel PICTURE.svg FILE.bmp WIDTH HEIGHT PIXELS   writes a 24-bit BMP of
//       WIDTH by HEIGHT, white, with the picture PIXELS wide across its middle, a third of the
//       way down: the side picture of the Windows installer's first and last pages
// Exits 1 with a message when the picture cannot be read or a file cannot be written.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "orvik-svg-render: %s\n", qPrintable(message));
    return 1;
}

QImage render(QSvgRenderer& picture, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.render(&painter);
    painter.end();
    return image;
}

QByteArray rgba(const QImage& image) {
    const QImage bytes = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QByteArray out;
    for (int y = 0; y < bytes.height(); ++y)
        out.append(reinterpret_cast<const char*>(bytes.constScanLine(y)), bytes.width() * 4);
    return out;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool save(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void put16(QByteArray& out, quint16 value) {
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&value), 2);
}

void put32(QByteArray& out, quint32 value) {
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&value), 4);
}

// An ICO file whose images are PNG, as Windows reads them since Vista: a header, one
// directory entry an image, then the images.
QByteArray ico(const std::vector<std::pair<int, QByteArray>>& images) {
    QByteArray out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (const auto& [pixels, bytes] : images) {
        const char side = static_cast<char>(pixels >= 256 ? 0 : pixels);  // 0 stands for 256
        out.append(side).append(side).append('\0').append('\0');
        put16(out, 1);   // colour planes
        put16(out, 32);  // bits a pixel
        put32(out, static_cast<quint32>(bytes.size()));
        put32(out, offset);
        offset += static_cast<quint32>(bytes.size());
    }
    for (const auto& image : images)
        out.append(image.second);
    return out;
}

QByteArray panel(QSvgRenderer& picture, int width, int height, int pixels) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage((width - pixels) / 2, height / 3 - pixels / 2, render(picture, pixels));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

}  // namespace

// The pictures hold no text, so no application object (and no display) is needed.
int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const QString mode = args.value(1);
    if (mode == QStringLiteral("panel")) {
        QSvgRenderer picture(args.value(2));
        if (!picture.isValid())
            return fail(QStringLiteral("cannot read %1").arg(args.value(2)));
        const int width = args.value(4).toInt(), height = args.value(5).toInt();
        const int pixels = args.value(6).toInt();
        if (args.size() != 7 || pixels < 1 || pixels > 256 || width < pixels || height < pixels)
            return fail(
                QStringLiteral("usage: panel PICTURE FILE WIDTH HEIGHT PIXELS, the picture "
                               "from 1 to 256 pixels and no larger than the panel"));
        if (!save(args[3], panel(picture, width, height, pixels)))
            return fail(QStringLiteral("cannot write %1").arg(args[3]));
        return 0;
    }
    const bool files = mode == QStringLiteral("png") || mode == QStringLiteral("rgba");
    const int first = files ? 5 : 4;
    if ((!files && mode != QStringLiteral("ico")) || args.size() <= first)
        return fail(
            QStringLiteral("usage: png PICTURE FOLDER NAME PIXELS... | rgba PICTURE FOLDER "
                           "NAME PIXELS... | ico PICTURE FILE PIXELS..."));
    QSvgRenderer picture(args[2]);
    if (!picture.isValid())
        return fail(QStringLiteral("cannot read %1").arg(args[2]));

    std::vector<std::pair<int, QByteArray>> images;
    for (int i = first; i < args.size(); ++i) {
        bool ok = false;
        const int pixels = args[i].toInt(&ok);
        if (!ok || pixels < 1 || pixels > 256)
            return fail(QStringLiteral("not a size from 1 to 256: %1").arg(args[i]));
        const QImage image = render(picture, pixels);
        images.emplace_back(pixels, mode == QStringLiteral("rgba") ? rgba(image) : png(image));
    }
    if (mode == QStringLiteral("ico")) {
        if (!save(args[3], ico(images)))
            return fail(QStringLiteral("cannot write %1").arg(args[3]));
        return 0;
    }
    for (const auto& [pixels, bytes] : images) {
        const QString path =
            QStringLiteral("%1/%2-%3.%4").arg(args[3], args[4]).arg(pixels).arg(mode);
        if (!save(path, bytes))
            return fail(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
