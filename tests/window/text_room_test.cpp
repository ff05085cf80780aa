// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption fits the place the layout gives its control, in each language the window has:
// a translation that is too long must be shortened, since the places are fixed. The test runs
// again at 125 and 150 per cent (tests/window/CMakeLists.txt), where the fonts' hinting makes
// texts wider or narrower than at 100.
#include <QStyleOptionGroupBox>

#include <cmath>
#include <string>

#include "base/said.h"
#include "tests/window/window_fixture.h"
#include "window/strength_readout.h"

namespace orvik::testing {
namespace {

class TextRoom : public WindowTest {
  protected:
    // What stands where the control's caption is drawn, as the style lays it out.
    static QRect captionRect(const QCheckBox* checkBox) {
        QStyleOptionButton option;
        option.initFrom(checkBox);
        option.text = checkBox->text();
        return checkBox->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, checkBox);
    }
    static QRect captionRect(const QGroupBox* group) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        return group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                              QStyle::SC_GroupBoxLabel, group);
    }

    void expectCaptionsFit() {
        open();
        openPanel();
        // A caption beside its field ends before the field, or the arrows in front of it.
        for (const auto& [label, next] : {std::pair{"Label1", "vsR"}, std::pair{"Label2", "vsG"},
                                          std::pair{"Label3", "txtPasswdLen"}}) {
            const QLabel* caption = control<QLabel>(label);
            EXPECT_LT(caption->geometry().right(), control<QWidget>(next)->x())
                << label << ": " << caption->text().toStdString();
        }
        // One line beside the box on the left.
        const QCheckBox* orvik = box("chOrvik");
        EXPECT_LE(orvik->fontMetrics().horizontalAdvance(orvik->text()), captionRect(orvik).width())
            << orvik->text().toStdString();
        // Within the two lines the boxes on the right are tall, no word cut.
        for (const char* name : {"chUR", "chDig", "chSSim"}) {
            const QCheckBox* checkBox = box(name);
            const QRect room = captionRect(checkBox);
            const QFontMetrics metrics = checkBox->fontMetrics();
            SCOPED_TRACE(checkBox->text().toStdString());
            const QRect laid = metrics.boundingRect(
                room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, checkBox->text());
            EXPECT_LE(laid.height(), room.height()) << name;
            for (const QString& word : checkBox->text().split(QLatin1Char(' ')))
                EXPECT_LE(metrics.horizontalAdvance(word), room.width()) << word.toStdString();
        }
        const QPushButton* save = button("cmdSaveSetup");
        EXPECT_LE(save->sizeHint().width(), save->width()) << save->text().toStdString();
        for (const char* name : {"frSetup", "frOrvik", "Frame2"}) {
            const QGroupBox* group = control<QGroupBox>(name);
            const QRect caption = captionRect(group);
            EXPECT_GE(caption.width(), group->fontMetrics().horizontalAdvance(group->title()));
            EXPECT_LT(caption.right(), group->rect().right()) << group->title().toStdString();
        }
        // The readout's longest and widest texts: each line whole within the label.
        QLabel* readout = control<QLabel>("lblStrength");
        const generation::Figures longest{{6383, true}, {0, std::log2(1e16 * 3.15e7), 7000, true}};
        const generation::Figures widestYears{{6383, true},
                                              {0, std::log2(999999 * 3.1e17), 0, true}};
        const generation::Figures hours{{22.5, true}, {0, std::log2(23.5 * 3600e10), 30, true}};
        for (const auto& figures : {longest, widestYears, hours}) {
            readout->setText(QString::fromStdString(window::strengthReadout(figures)));
            SCOPED_TRACE(readout->text().toStdString());
            EXPECT_LE(readout->sizeHint().width(), readout->width());
            EXPECT_LE(readout->sizeHint().height(), readout->height());
        }
    }
};

TEST_F(TextRoom, EveryCaptionFitsItsPlaceInRussian) {
    expectCaptionsFit();
}

TEST_F(TextRoom, EveryCaptionFitsItsPlaceInEveryOtherLanguage) {
    for (const std::string_view language : base::builtInLanguages()) {
        if (language == base::kSourceLanguage)
            continue;
        SCOPED_TRACE(std::string(language));
        const InWindowLanguage in(language);
        expectCaptionsFit();
        window.reset();
    }
}

}  // namespace
}  // namespace orvik::testing
