// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace orvik::window {

QString familyName(const QString& listed) {
    // A family installed from two foundries is listed as "Nimbus Mono PS [urw]".
    const qsizetype foundry = listed.indexOf(QLatin1String(" ["));
    return foundry < 0 ? listed : listed.left(foundry);
}

QFont installedFont(const QStringList& families, QFont::StyleHint hint, double points, bool bold) {
    QFont font;
    font.setStyleHint(hint);
    QStringList installed;
    for (const QString& listed : QFontDatabase::families())
        installed.append(familyName(listed));
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            // Asked for again by every font of the family.
            static QHash<QString, QString> faces;
            auto face = faces.find(family);
            if (face == faces.end())
                face = faces.insert(family, quickestFace(family));
            font.setFamily(*face);
            break;
        }
    }
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont courierFont(double points, bool bold) {
    QFont font = installedFont(
        {QStringLiteral("Courier"), QStringLiteral("Courier New"), QStringLiteral("Nimbus Mono PS"),
         QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")},
        QFont::TypeWriter, points, bold);
    // Passwords are copied by hand, so each symbol is a glyph of its own: the stand-in a system
    // gives for Courier may join ff, fi and fl. Qt 6.4 cannot switch single font features off;
    // without shaping no letters are joined, while the scripts that need shaping keep it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont verdanaFont(double points, bool bold) {
    return installedFont({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")},
                         QFont::SansSerif, points, bold);
}

QFont defaultFont() {
    return installedFont(
        {QStringLiteral("Tahoma"), QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"),
         QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")},
        QFont::SansSerif, 8, false);
}

}  // namespace orvik::window
