// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#ifndef _WIN32
#include <QSvgRenderer>
#endif

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "tests/window/window_fixture.h"
#include "window/flat_style.h"
#include "window/fonts.h"

namespace orvik::testing {
namespace {

// Checks the window's looks against tables of expected values: places, captions, states, fonts,
// pictures and drawn pixels. A test usually calls create() to build the window, or open() to have
// it shown as well, and openPanel() before it works with the controls of the collapsed settings
// panel. Controls are then looked up by object name through the fixture's helpers, so renaming one
// breaks its rows here. The loops put the row's name or the scale into SCOPED_TRACE, so a failure
// inside a loop says which control it concerns.
struct Geometry {
    const char* name;
    const char* parent;
    // Counted from the top left corner of the parent, because they are compared with
    // QWidget::geometry(). With 15 twips to a pixel, a width of 7260 becomes 484.
    int left, top, width, height;  // twips
};

class Layout : public WindowTest {};

TEST_F(Layout, EveryControlSitsInItsContainerAtItsPlace) {
    // Places are relative to the named parent, not to the window. cmdSaveD at 6090, 210 with size
    // 1065 by 540 must come out as QRect(406, 14, 71, 36) inside Frame1, wherever Frame1 itself
    // stands.
    const Geometry controls[] = {
        {"Frame1", "frmMain", 0, 0, 7260, 6105},
        {"frSetup", "frmMain", 7455, 0, 2955, 6105},
        {"lblSetup", "frmMain", 7290, 2565, 120, 1170},
        {"lstJurnal", "Frame1", 105, 210, 5895, 5100},
        {"cmdSaveD", "Frame1", 6090, 210, 1065, 540},
        {"cmdClear", "Frame1", 6090, 1575, 1065, 540},
        {"cmdSaveB", "Frame1", 6090, 840, 1065, 540},
        {"txtPassword", "Frame1", 105, 5460, 5895, 435},
        {"cmdGenerate", "Frame1", 6090, 5460, 1065, 435},
        {"cmdToJurnal", "Frame1", 6090, 4935, 435, 435},
        {"cmdSaveSetup", "frSetup", 105, 5670, 2745, 330},
        {"chOrvik", "frSetup", 105, 315, 2745, 225},
        {"frOrvik", "frSetup", 120, 630, 2745, 975},
        {"txtOrvikR", "frOrvik", 1890, 210, 540, 285},
        {"vsR", "frOrvik", 1680, 210, 225, 285},
        {"vsG", "frOrvik", 1695, 570, 225, 285},
        {"txtOrvikG", "frOrvik", 1905, 570, 540, 285},
        {"Frame2", "frSetup", 135, 1605, 2730, 3975},
        {"txtPasswdLen", "Frame2", 1890, 315, 540, 285},
        {"chUR", "Frame2", 210, 735, 1905, 435},
        {"chDig", "Frame2", 210, 1260, 1905, 435},
        {"chSSim", "Frame2", 210, 1785, 1905, 435},
    };
    create();
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        // Whole pixels at 15 twips each, so the conversion's rounding never moves a control:
        // the window rounds to the nearest pixel only for measures between pixels.
        for (const int twips : {c.left, c.top, c.width, c.height})
            EXPECT_EQ(twips % 15, 0) << twips;
        const QWidget* widget = control<QWidget>(c.name);
        if (widget == nullptr)
            continue;  // control() has said so
        // The parent is compared first because the geometry means nothing without it: the right
        // rectangle inside the wrong frame would put the control elsewhere on the screen.
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        EXPECT_EQ(widget->geometry(), QRect(c.left / 15, c.top / 15, c.width / 15, c.height / 15));
    }
    // The labels are sized to their captions, so only their places are fixed.
    const Geometry labels[] = {{"Label1", "frOrvik", 735, 210, 0, 0},
                               {"Label2", "frOrvik", 750, 570, 0, 0},
                               {"Label3", "Frame2", 210, 315, 0, 0}};
    for (const auto& c : labels) {
        SCOPED_TRACE(c.name);
        const QLabel* label = control<QLabel>(c.name);
        EXPECT_EQ(label->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        EXPECT_EQ(label->pos(), QPoint(c.left / 15, c.top / 15));
        // The zero width and height in the label rows are not read. A label has to be exactly as
        // large as its caption asks for, which depends on the font, so no number can be given in
        // the table.
        EXPECT_EQ(label->size(), label->sizeHint());
    }
}

TEST_F(Layout, TheWindowIsFixedWithoutMaximiseAndTitled) {
    auto& form = create();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Генератор Orvik-паролей"));
    EXPECT_EQ(form.size(), QSize(700, 413));
    // Equal minimum and maximum sizes are what stop the user from dragging the border; the missing
    // maximise button alone would not.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(224, 224, 224));
    EXPECT_EQ(control<QLabel>("lblSetup")->palette().color(QPalette::Window),
              QColor(192, 192, 192));
    // The icon has to carry real pictures of these three sizes. pixmap() alone would not prove it,
    // since an icon can scale a larger picture down to the size asked for.
    const QList<QSize> sizes = form.windowIcon().availableSizes();
    for (int size : {16, 32, 48}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        const QImage picture = form.windowIcon().pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(picture.size(), QSize(size, size)) << size;
        // Counts the pixels that are not fully transparent. A picture of the right size can still
        // be blank, which the size check would let through.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0;
        }
        // An eighth of the area is enough to tell a drawing from a blank: 32 pixels of 256 at size
        // 16, 288 of 2304 at size 48.
        EXPECT_GT(drawn, size * size / 8) << "nothing drawn at " << size;
    }
    // The application's style wraps another one, so the cast to QProxyStyle must succeed before
    // baseStyle() can be asked for; hence the ASSERT.
    const auto* flat = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(flat, nullptr);
    // Compared by name because Qt keeps the Fusion style's class out of its public headers.
    EXPECT_STREQ(flat->baseStyle()->metaObject()->className(), "QFusionStyle");
}

// A row's {} expects an empty text or tooltip; it does not mean that the check is left out. A null
// and an empty QString compare equal, so either will do in the widget.
struct Texts {
    const char* name;
    QString text;
    QString toolTip;
};

TEST_F(Layout, CaptionsTextsAndToolTipsAreTheDesignTimeOnes) {
    const Texts texts[] = {
        {"frSetup", QStringLiteral("Настройки"), {}},
        {"Frame2", QStringLiteral("Общие"), {}},
        {"frOrvik", QStringLiteral("Orvik"), {}},
        {"Frame1", {}, {}},
        {"lblSetup", {}, QStringLiteral("Настройки")},
        {"lstJurnal", {}, QStringLiteral("Список паролей")},
        {"txtPassword", QStringLiteral("password"), QStringLiteral("Текущий пароль")},
        {"txtPasswdLen", QStringLiteral("6"), {}},
        {"txtOrvikR", QStringLiteral("1"), {}},
        {"txtOrvikG", QStringLiteral("3"), {}},
        {"chOrvik", QStringLiteral("Разрешить orvik-пароли"), {}},
        {"chUR", QStringLiteral("Разрешить верхний регистр"), {}},
        {"chDig", QStringLiteral("Разрешить цифры"), {}},
        {"chSSim", QStringLiteral("Разрешить спец. символы"), {}},
        {"Label1", QStringLiteral("Радиус: "), {}},
        {"Label2", QStringLiteral("Группа: "), {}},
        {"Label3", QStringLiteral("Длина пароля: "), {}},
        {"cmdSaveSetup", QStringLiteral("Сохранить настройки"),
         QStringLiteral("Сохранить настройки")},
        {"cmdToJurnal", {}, QStringLiteral("Записать в список")},
        {"cmdGenerate", {}, QStringLiteral("Генерировать пароль/пароли")},
        {"cmdSaveB", {}, QStringLiteral("Записать список в буфер")},
        {"cmdClear", {}, QStringLiteral("Очистить список")},
        {"cmdSaveD", {}, QStringLiteral("Сохранить список в файл")},
    };
    create();
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        QWidget* widget = control<QWidget>(t.name);
        if (widget == nullptr)
            continue;  // control() has said so
        // Stays empty for a widget that is none of the four kinds below, as with lstJurnal, whose
        // row therefore expects an empty text. The kinds exclude one another, so at most one
        // branch fills it; check boxes and push buttons both come in through QAbstractButton.
        QString text;
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            text = group->title();
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = edit->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        EXPECT_EQ(text, t.text);
        EXPECT_EQ(widget->toolTip(), t.toolTip);
    }
    // The list has no caption to compare, so its starting content is checked by the number of
    // rows.
    EXPECT_EQ(control<QListWidget>("lstJurnal")->count(), 0);
}

TEST_F(Layout, ValuesStatesAndLimitsAreTheDesignTimeOnes) {
    create();
    EXPECT_EQ(checkValue(box("chOrvik")), 1);
    EXPECT_EQ(checkValue(box("chUR")), 0);
    EXPECT_EQ(checkValue(box("chDig")), 1);
    EXPECT_EQ(checkValue(box("chSSim")), 1);
    EXPECT_TRUE(control<QGroupBox>("frOrvik")->isEnabled());
    EXPECT_TRUE(box("chUR")->isEnabled());
    // chDig and chSSim start ticked but disabled, because chOrvik is on; chUR stays usable in both
    // modes. The settings tests cover how clearing chOrvik enables the two.
    EXPECT_FALSE(box("chDig")->isEnabled());
    EXPECT_FALSE(box("chSSim")->isEnabled());
    for (const char* name : {"vsR", "vsG"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bar(name)->minimum(), 1);
        EXPECT_EQ(bar(name)->maximum(), 255);
        EXPECT_EQ(bar(name)->orientation(), Qt::Vertical);
    }
    // The bars start at the numbers that txtOrvikR and txtOrvikG show as text. Those fields are
    // read-only, so the user changes them through the bars.
    EXPECT_EQ(bar("vsR")->value(), 1);
    EXPECT_EQ(bar("vsG")->value(), 3);
    EXPECT_EQ(field("txtPasswdLen")->maxLength(), 3);
    for (const char* name : {"txtOrvikR", "txtOrvikG"})
        EXPECT_TRUE(field(name)->isReadOnly());
    for (const char* name : {"txtPassword", "txtPasswdLen", "txtOrvikR", "txtOrvikG"}) {
        // alignment() also returns the vertical flags, so the horizontal part is masked out before
        // it is compared.
        EXPECT_EQ(field(name)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter) << name;
    }
    // The box sits left of the caption for chOrvik and right of it for the three options.
    EXPECT_FALSE(box("chOrvik")->property(window::FlatStyle::kBoxRight).toBool());
    for (const char* name : {"chUR", "chDig", "chSSim"}) {
        QCheckBox* option = box(name);
        // Asks the style where it would put the tick box for this very widget, so the check covers
        // the style's real layout and not merely the property that requests it. With chUR 127
        // pixels wide, half is 63 and the box must start at pixel 64 or further right.
        QStyleOptionButton style;
        style.initFrom(option);
        const QRect indicator =
            option->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &style, option);
        EXPECT_GT(indicator.left(), option->width() / 2) << name;
    }
}

struct FontCase {
    const char* name;
    bool monospace;
    double points;
    bool bold;
};

TEST_F(Layout, FontsAreCourierAndVerdanaWithCyrillic) {
    const FontCase fonts[] = {
        {"lstJurnal", true, 9.75, false}, {"txtPassword", true, 15, true},
        {"txtOrvikR", true, 9.75, true},  {"txtOrvikG", true, 9.75, true},
        {"frSetup", false, 9, true},
    };
    open();
    openPanel();
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        const QWidget* widget = control<QWidget>(f.name);
        // QFontInfo describes the font the system really found, while QWidget::font() gives back
        // what was asked for. Pitch and Cyrillic are checked on the found font, size and weight on
        // the request, which does not vary with the fonts installed.
        const QFontInfo info(widget->font());
        EXPECT_EQ(info.fixedPitch(), f.monospace) << info.family().toStdString();
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), f.points);
        EXPECT_EQ(widget->font().bold(), f.bold);
        EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Cyrillic))
            << info.family().toStdString();
    }
    // The Courier controls draw the first of Courier's stand-ins that is installed, found by its
    // family's name also where a listing adds its foundry ("Nimbus Mono PS [urw]").
    QStringList installed;
    for (const QString& listed : QFontDatabase::families())
        installed.append(window::familyName(listed));
    QString courier;
    for (const char* family : {"Courier", "Courier New", "Nimbus Mono PS", "Liberation Mono"}) {
        // The list is in order of preference and the isEmpty() test keeps the first hit: with both
        // Courier New and Liberation Mono installed, Courier New is expected.
        if (courier.isEmpty() && installed.contains(QString::fromLatin1(family)))
            courier = QString::fromLatin1(family);
    }
    // With none of the four installed there is no family to expect, and the fixed pitch checked
    // above is what remains.
    if (!courier.isEmpty()) {
        for (const char* name : {"lstJurnal", "txtPassword", "txtOrvikR"}) {
            EXPECT_EQ(window::familyName(QFontInfo(control<QWidget>(name)->font()).family()),
                      courier)
                << name;
        }
    }
    // The panel's caption font is its own: the controls inside it keep the default weight.
    for (const char* name : {"chOrvik", "cmdSaveSetup", "Label1", "chUR"}) {
        EXPECT_FALSE(control<QWidget>(name)->font().bold()) << name;
    }
}

// The window's fonts open a face of tables (TrueType or CFF), never a Type 1 program, which
// costs several times as much to open, where the family has both (Nimbus Mono PS on Debian).
TEST_F(Layout, FontsOpenFacesOfTables) {
    open();
    openPanel();
    for (const char* name : {"lstJurnal", "txtPassword", "txtOrvikR", "frSetup", "chOrvik"}) {
        SCOPED_TRACE(name);
        // A QFont is only a request; QRawFont gives the physical face behind it, whose tables can
        // be read.
        const QRawFont face = QRawFont::fromFont(control<QWidget>(name)->font());
        ASSERT_TRUE(face.isValid());
        // TrueType outlines are in the table "glyf", CFF outlines in "CFF ". A table's tag has
        // four characters, so the space at the end belongs to the name.
        EXPECT_TRUE(!face.fontTable("glyf").isEmpty() || !face.fontTable("CFF ").isEmpty())
            << QFontInfo(control<QWidget>(name)->font()).family().toStdString();
    }
}

// A password that someone may copy by hand shows one glyph per symbol: the fields and the list
// that show passwords join no letters, tried with a font that would (DejaVu Sans joins ff, fi
// and fl), whichever stand-in for Courier the system has.
TEST_F(Layout, PasswordTextShowsOneGlyphPerSymbol) {
    open();
    openPanel();
    const QString text = QStringLiteral("ffflfi");
    // Lays the text out as one line and adds up the glyphs of its runs, since a line may be split
    // into several runs. When letters are joined, two or more share one glyph and the sum falls
    // below the number of letters.
    const auto glyphs = [&text](const QFont& font) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype count = 0;
        for (const QGlyphRun& run : layout.glyphRuns())
            count += run.glyphIndexes().size();
        return count;
    };
    const QStringList joining = {QStringLiteral("DejaVu Sans")};
    QFont plain;
    plain.setFamilies(joining);
    // A missing family is replaced without an error, so the family found has to be compared with
    // the one wanted before the font can serve as the joining example.
    if (window::familyName(QFontInfo(plain).family()) != joining.front())
        GTEST_SKIP() << "no DejaVu Sans here";
    // Proves that the counter notices joined letters. Without this a font that joins nothing would
    // let the checks below pass for the wrong reason.
    ASSERT_LT(glyphs(plain), text.size()) << "the font joins no letters: the test shows nothing";
    for (const char* name : {"txtPassword", "lstJurnal", "txtOrvikR", "txtOrvikG"}) {
        SCOPED_TRACE(name);
        QFont font = control<QWidget>(name)->font();
        EXPECT_EQ(glyphs(font), text.size());
        // Only the families change; the other settings of the control's font stay. Six glyphs for
        // the six letters now show that the font's settings keep the letters apart, and not a
        // lucky choice of family.
        font.setFamilies(joining);
        EXPECT_EQ(glyphs(font), text.size());
    }
}

TEST_F(Layout, PictureButtonsShowTheirPicturesAndNoCaption) {
    create();
    // Button and base name of its picture. Where the SVG is compared below, the name becomes the
    // resource path, so "arrow" is read from :/icons/arrow.svg.
    const std::pair<const char*, const char*> buttons[] = {{"cmdToJurnal", "arrow"},
                                                           {"cmdGenerate", "keyboard"},
                                                           {"cmdSaveB", "clipboard"},
                                                           {"cmdClear", "cross"},
                                                           {"cmdSaveD", "floppy"}};
    for (const auto& [name, pictureName] : buttons) {
        SCOPED_TRACE(name);
        const QPushButton* picture = button(name);
        EXPECT_TRUE(picture->text().isEmpty());
        const QImage image = picture->icon().pixmap(picture->iconSize()).toImage();
        EXPECT_FALSE(image.isNull());
        if (image.isNull())
            continue;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        }
        // As with the window's icon, an eighth of the area must be covered, because an icon that
        // failed to draw can still hand over a transparent picture.
        EXPECT_GT(opaque, image.width() * image.height() / 8) << "the picture is drawn";

        // Made for each scale Windows offers by default, 100 to 200 per cent in steps of 25:
        // on Windows an image of exactly those pixels, never one scaled from another size,
        // which would look soft; elsewhere the picture is drawn from its SVG at any size.
        for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
            SCOPED_TRACE(scale);
            const QSize pixels = picture->iconSize() * scale;
#ifdef _WIN32
            EXPECT_TRUE(picture->icon().availableSizes().contains(pixels));
#endif
            EXPECT_EQ(picture->icon().actualSize(pixels), pixels);
            // Takes the size in logical pixels and the scale apart, as a widget on a scaled screen
            // does, and must return the product in device pixels.
            const QPixmap drawn = picture->icon().pixmap(picture->iconSize(), scale);
            EXPECT_EQ(drawn.size(), pixels);
        }
#ifndef _WIN32
        // The sizes made at build time and one drawn when shown are both the SVG's picture.
        for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 1.1}) {
            SCOPED_TRACE(scale);
            const QSize pixels = picture->iconSize() * scale;
            // Both pictures are compared in this one format; otherwise the same colour could have
            // different channel values where it is partly transparent.
            QImage expected(pixels, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, and the SVG paints just its own shapes.
            // Whatever it leaves bare must be transparent here for the comparison to mean
            // something.
            expected.fill(Qt::transparent);
            QPainter painter(&expected);
            QSvgRenderer(QStringLiteral(":/icons/%1.svg").arg(pictureName)).render(&painter);
            painter.end();
            const QImage drawn = picture->icon()
                                     .pixmap(picture->iconSize(), scale)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // The loops below read both pictures at the same coordinates, so unequal sizes have to
            // end the test first.
            ASSERT_EQ(drawn.size(), pixels);
            int worst = 0;
            for (int y = 0; y < pixels.height(); ++y) {
                for (int x = 0; x < pixels.width(); ++x) {
                    const QRgb a = drawn.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    // Keeps the largest difference found so far in red, green, blue or alpha. One
                    // pixel with red 100 against 103 makes it 3 and fails the picture, however
                    // well the rest agrees.
                    worst = std::max(
                        {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                }
            }
            // A difference of one or two steps may come from rounding during drawing and
            // conversion; a scaled or shifted picture differs far more along its edges.
            EXPECT_LE(worst, 2) << "the greatest difference in one channel";
        }
#endif
    }
}

TEST_F(Layout, StandardButtonsSpeakRussian) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No);
    // The ampersand marks the shortcut letter and is not part of the word, and where it stands may
    // vary, so it is removed before comparing.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Нет"));
}

TEST_F(Layout, ThePasswordFieldAndJournalHoldAnyUnicodeText) {
    open();
    QLineEdit* password = field("txtPassword");
    // The field starts with the text "password", which would otherwise remain around what is
    // typed.
    password->clear();
    // Mixes Cyrillic, the euro sign and an emoji. The emoji takes two UTF-16 units in a QString,
    // so code that handled single QChars could tear it apart.
    type(password, QStringLiteral("пароль€😀"));
    EXPECT_EQ(password->text(), QStringLiteral("пароль€😀"));
    click(button("cmdToJurnal"));
    EXPECT_EQ(control<QListWidget>("lstJurnal")->item(0)->text(), QStringLiteral("пароль€😀"));
}

// The handle's signs stand inside its border, whatever the font.
TEST_F(Layout, TheHandlesSignsFitInsideItsBorder) {
    open();
    const QLabel* handle = control<QLabel>("lblSetup");
    // contentsRect() leaves out the label's frame. The handle is just 8 pixels wide in total (120
    // twips), so a slightly wider font would already cut the sign.
    EXPECT_LE(QFontMetrics(handle->font()).horizontalAdvance(QLatin1Char('>')),
              handle->contentsRect().width());
}

// A keyboard user sees where the focus is: every focusable control looks different focused.
TEST_F(Layout, EveryFocusableControlShowsAFocusMark) {
    open();
    openPanel();
    // As after a Tab: the styles draw focus marks once the keyboard has moved the focus.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    // chDig and chSSim are absent because they start disabled, and a disabled widget cannot take
    // the focus.
    for (const char* name : {"lblSetup", "lstJurnal", "cmdSaveD", "cmdClear", "cmdSaveB",
                             "txtPassword", "cmdGenerate", "cmdToJurnal", "cmdSaveSetup", "chOrvik",
                             "txtOrvikR", "vsR", "vsG", "txtOrvikG", "txtPasswdLen", "chUR"}) {
        SCOPED_TRACE(name);
        QWidget* widget = control<QWidget>(name);
        // The focus is first sent to another control, so that the first picture really shows this
        // one without it. lstJurnal is the usual place to send it and needs a different one for
        // its own turn.
        control<QWidget>(std::string_view(name) == "lstJurnal" ? "cmdSaveD" : "lstJurnal")
            ->setFocus(Qt::TabFocusReason);
        const QImage unfocused = widget->grab().toImage();
        widget->setFocus(Qt::TabFocusReason);
        // Had the control refused the focus, a comparison of the two pictures would say nothing
        // about its mark.
        ASSERT_TRUE(widget->hasFocus());
        const QImage focused = widget->grab().toImage();
        EXPECT_NE(focused, unfocused);
    }
}

// At 125, 150 and 175 per cent each side of a field's thin frame, and of a frame around it, is
// one device pixel in the drawn window: none is lost to rounding and none drawn twice as thick.
// Counted from a point inside the length field, clear of its text, rightwards and downwards.
TEST_F(Layout, ThinLinesStayOneDevicePixelAtFractionalScales) {
    open();
    openPanel();
    const QWidget* field = this->field("txtPasswdLen");
    // The field is 36 by 19 pixels, so its centre is (17, 9) and the start (29, 2): right of the
    // centred digit and above it. Mapped to the window, because the pixels are counted in a
    // picture of the whole window.
    const QPoint middle = field->mapTo(window.get(), field->rect().center() + QPoint(12, -7));
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75}) {
        SCOPED_TRACE(scale);
        // Rounded up so that a partly covered last row or column still fits: 413 pixels at 1.25
        // are 516.25 and need 517 rows.
        QImage image(qCeil(window->width() * scale), qCeil(window->height() * scale),
                     QImage::Format_RGB32);
        // Tells the painter how many device pixels a logical one has. Without it the window would
        // be drawn at its plain size in a corner of the larger image.
        image.setDevicePixelRatio(scale);
        window->render(&image);
        const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 140; };
        // The first two runs of line pixels met on the way.
        const auto runs = [&](bool across) {
            std::vector<int> lengths;
            const int from = qRound((across ? middle.x() : middle.y()) * scale);
            const int end = across ? image.width() : image.height();
            // Length of the line being crossed, or zero between lines. A lighter pixel ends a line
            // and stores its length, so light, dark, dark, light gives one entry of 2.
            int run = 0;
            for (int at = from; at < end; ++at) {
                const bool line = across ? dark(at, qRound(middle.y() * scale))
                                         : dark(qRound(middle.x() * scale), at);
                if (line) {
                    ++run;
                } else if (run > 0) {
                    lengths.push_back(run);
                    run = 0;
                }
                if (lengths.size() == 2)
                    break;
            }
            return lengths;
        };
        // A line drawn twice as thick shows as a 2. A lost line makes the list shorter or lets a
        // later line take its place.
        EXPECT_EQ(runs(true), (std::vector<int>{1, 1}))
            << "the field's right side, then the frame's";
        EXPECT_EQ(runs(false), (std::vector<int>{1, 1})) << "the field's bottom, then a box's top";
    }
}

}  // namespace
}  // namespace orvik::testing
