// SPDX-License-Identifier: GPL-3.0-or-later
#include <fontconfig/fontconfig.h>

#include <QByteArray>

#include "window/fonts.h"

namespace orvik::window {

QString quickestFace(const QString& family) {
    // Qt takes the first foundry it has for a family. For Nimbus Mono PS, Debian's stand-in for
    // Courier, that is the Type 1 one, a PostScript program that FreeType parses and decrypts
    // on every open; the same design in OpenType (CFF) tables, which fontconfig itself would
    // choose, opens several times faster.
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FOUNDRY, FC_FONTFORMAT, static_cast<char*>(nullptr));
    FcFontSet* faces = FcFontList(nullptr, pattern, wanted);
    bool typeOne = false;
    QString other;
    for (int i = 0; faces && i < faces->nfont; ++i) {
        FcChar8* foundry = nullptr;
        FcChar8* format = nullptr;
        if (FcPatternGetString(faces->fonts[i], FC_FOUNDRY, 0, &foundry) != FcResultMatch ||
            FcPatternGetString(faces->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch)
            continue;
        if (qstrcmp(reinterpret_cast<const char*>(format), "Type 1") == 0)
            typeOne = true;
        else if (other.isEmpty())
            other = QString::fromUtf8(reinterpret_cast<const char*>(foundry));
    }
    if (faces)
        FcFontSetDestroy(faces);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    // Other families keep Qt's own choice.
    if (!typeOne || other.isEmpty())
        return family;
    return family + QStringLiteral(" [") + other + QLatin1Char(']');
}

}  // namespace orvik::window
