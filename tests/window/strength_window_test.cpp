// SPDX-License-Identifier: GPL-3.0-or-later
// The strength readout under the character-set options: what the next press of the generate
// button would build, as the fields are now, and the same figure as orvik-gen's.
#include <QFontMetrics>
#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "generation/recipe/recipe.h"
#include "generation/strength/strength.h"
#include "platform/files.h"
#include "tests/support/filled_grid.h"
#include "tests/support/process.h"
#include "tests/window/window_fixture.h"
#include "window/strength_readout.h"

namespace orvik::testing {
namespace {

const std::string kOrvikGen =
    utf8Of(fsPath(platform::joinPath(platform::programDirectory(), ORVIK_GEN_RELATIVE))
               .lexically_normal());

class StrengthWindow : public WindowTest {
  protected:
    QLabel* readout() const { return control<QLabel>("lblStrength"); }
    std::string shown() const { return readout()->text().toStdString(); }

    // What the readout must say for a profile: the recipe's figure, worked out here anew.
    static std::string expected(KeyValues keys) {
        const std::string separator = QLocale().decimalPoint().toStdString();
        const generation::KeyGrid grid = filledGrid();
        const auto made = generation::Recipe::of(profileWith(keys, separator), grid, separator);
        const auto* recipe = std::get_if<generation::Recipe>(&made);
        return window::strengthReadout(recipe ? std::optional(recipe->figures()) : std::nullopt);
    }

    void setLength(const QString& text) {
        QLineEdit* length = field("txtPasswdLen");
        length->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(length, Qt::Key_A, Qt::ControlModifier);
        type(length, text);
    }
};

TEST_F(StrengthWindow, ShowsTheDesignTimeFigureWithThePanelAndNoFocusOrPlaceOfItsOwn) {
    open();
    EXPECT_FALSE(readout()->isVisible()) << "the panel starts collapsed";
    openPanel();
    EXPECT_TRUE(readout()->isVisible());
    EXPECT_EQ(shown(),
              "Стойкость: 24 бита\nподбор:\n\u2003мгновенно\nкаждый десятый:\n"
              "\u2003мгновенно");
    EXPECT_EQ(readout()->focusPolicy(), Qt::NoFocus);
    const QString meaning = QString::fromStdString(window::strengthExplanation());
    EXPECT_TRUE(meaning.contains(QStringLiteral("энтропия")));
    EXPECT_TRUE(meaning.contains(QStringLiteral("10 миллиардов попыток в секунду")));
    EXPECT_EQ(readout()->toolTip(), meaning);
    EXPECT_EQ(readout()->accessibleDescription(), meaning);
    // In the free part of "Общие", below the last check box, within 2430 x 1500 twips.
    EXPECT_EQ(readout()->parentWidget(), control<QWidget>("Frame2"));
    EXPECT_EQ(readout()->geometry(), QRect(14, 153, 162, 100));
    EXPECT_GT(readout()->y(), box("chSSim")->geometry().bottom());
    click(control<QLabel>("lblSetup"));
    EXPECT_FALSE(readout()->isVisible());
}

// The longest readouts the window can show fit its place, each line whole: a figure is never
// parted from its name. The test runs again at 125 and 150 per cent (tests/window/CMakeLists.txt),
// where the fonts' hinting makes texts wider or narrower than at 100.
TEST_F(StrengthWindow, EachLineOfTheLongestReadoutsFitsWhole) {
    open();
    openPanel();
    const double years = std::log2(1e16 * 3.15e7);
    const generation::Figures longest{{6383, 6383}, {0, years, years, 7000, 7000}};
    const generation::Figures shortest{{0, 0}, {0, 0, 0, 0, 0}};
    const double nearlyMillion = std::log2(999999 * 3.1e17);
    const generation::Figures widestYears{{6383, 6383}, {0, nearlyMillion, nearlyMillion, 0, 0}};
    EXPECT_FALSE(readout()->wordWrap());
    for (const auto& figures : {longest, shortest, widestYears}) {
        const QString text = QString::fromStdString(window::strengthReadout(figures));
        SCOPED_TRACE(text.toStdString());
        const QFontMetrics metrics(readout()->font(), readout());
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), readout()->contentsRect().width())
                << line.toStdString();
        EXPECT_LE(metrics.lineSpacing() * lines.size(), readout()->contentsRect().height());
        // What the label itself asks for, laid out by its own rules.
        readout()->setText(text);
        EXPECT_LE(readout()->sizeHint().width(), readout()->width());
        EXPECT_LE(readout()->sizeHint().height(), readout()->height());
    }
}

struct Change {
    const char* what;
    std::function<void()> act;
    KeyValues profile;  // what the fields hold afterwards, over the design-time values
};

// Every change of the seven fields shows at once, each a figure of its own.
TEST_F(StrengthWindow, FollowsEveryFieldAtOnce) {
    const Change changes[] = {
        {"the length typed", [this] { setLength(QStringLiteral("16")); }, {{"PWDLEN", "16"}}},
        {"the radius raised",
         [this] { clickArrow(bar("vsR"), true); },
         {{"PWDLEN", "16"}, {"RADIUS", "2"}}},
        {"the group raised",
         [this] { clickArrow(bar("vsG"), true); },
         {{"PWDLEN", "16"}, {"RADIUS", "2"}, {"GROUP", "4"}}},
        {"uppercase ticked",
         [this] { clickBox(box("chUR")); },
         {{"PWDLEN", "16"}, {"RADIUS", "2"}, {"GROUP", "4"}, {"UR", "1"}}},
        {"character-set mode",
         [this] { clickBox(box("chOrvik")); },
         {{"PWDLEN", "16"}, {"RADIUS", "2"}, {"GROUP", "4"}, {"UR", "1"}, {"ORVIK", "0"}}},
        {"digits cleared",
         [this] { clickBox(box("chDig")); },
         {{"PWDLEN", "16"}, {"UR", "1"}, {"ORVIK", "0"}, {"DIG", "0"}}},
        {"special characters cleared",
         [this] { clickBox(box("chSSim")); },
         {{"PWDLEN", "16"}, {"UR", "1"}, {"ORVIK", "0"}, {"DIG", "0"}, {"SSIM", "0"}}},
        {"the length deleted becomes 1",
         [this] {
             QTest::keyClick(field("txtPasswdLen"), Qt::Key_Backspace);
             QTest::keyClick(field("txtPasswdLen"), Qt::Key_Backspace);
         },
         {{"PWDLEN", "1"}, {"UR", "1"}, {"ORVIK", "0"}, {"DIG", "0"}, {"SSIM", "0"}}},
    };
    open();
    openPanel();
    std::string before = shown();
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(shown(), expected(c.profile));
        EXPECT_NE(shown(), before) << "the figure did not change";
        before = shown();
    }
    // A pasted length with a fraction: 1.5 builds 2 symbols, as Generate would.
    QLineEdit* length = field("txtPasswdLen");
    QApplication::clipboard()->setText(QStringLiteral("1") + QLocale().decimalPoint() +
                                       QStringLiteral("5"));
    QTest::keyClick(length, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(length, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(length->text(), QApplication::clipboard()->text());
    EXPECT_EQ(
        shown(),
        expected({{"PWDLEN", "2"}, {"UR", "1"}, {"ORVIK", "0"}, {"DIG", "0"}, {"SSIM", "0"}}));
}

// The group cap that Generate applies first counts, though the field still shows the file's
// group; a radius the generate step refuses shows no figure, until the scroll bar gives one.
TEST_F(StrengthWindow, ShowsWhatTheNextPressWouldBuild) {
    writeSettings(settingsWith({{"GROUP", "9"}, {"PWDLEN", "5"}, {"RADIUS", "abc"}}));
    open();
    openPanel();
    EXPECT_EQ(shown(), "Стойкость: —");
    clickArrow(bar("vsR"), true);
    ASSERT_EQ(field("txtOrvikR")->text(), QStringLiteral("2"));
    EXPECT_EQ(field("txtOrvikG")->text(), QStringLiteral("9"));
    EXPECT_EQ(shown(), expected({{"GROUP", "5"}, {"PWDLEN", "5"}, {"RADIUS", "2"}}));
    // Generate changes the group field, not the figure.
    const std::string capped = shown();
    click(button("cmdGenerate"));
    EXPECT_EQ(field("txtOrvikG")->text(), QStringLiteral("5"));
    EXPECT_EQ(shown(), capped);
}

// For the design-time values, character-set and neighbourhood settings, short lengths to the
// longest, the readout gives the figure orvik-gen -e prints, to the whole bit, and the times
// orvik-gen --guesses gives.
TEST_F(StrengthWindow, GivesOrvikGensFigure) {
    struct Settings {
        const char* what;
        KeyValues file;  // over the design-time values
        std::vector<std::string> options;
    };
    const Settings settings[] = {
        {"the design-time values", {}, {"-m", "neighbourhood", "-r", "1", "-g", "3", "-U"}},
        {"neighbourhood, radius 2, groups of 5, uppercase",
         {{"RADIUS", "2"}, {"GROUP", "5"}, {"UR", "1"}},
         {"-m", "neighbourhood", "-r", "2", "-g", "5", "-u"}},
        {"neighbourhood, radius 0, groups of 255 capped at the length",
         {{"RADIUS", "0"}, {"GROUP", "255"}},
         {"-m", "neighbourhood", "-r", "0", "-g", "255", "-U"}},
        {"the smallest character set",
         {{"ORVIK", "0"}, {"DIG", "0"}, {"SSIM", "0"}},
         {"-m", "charset", "-D", "-S", "-U"}},
        {"the whole character set",
         {{"ORVIK", "0"}, {"UR", "1"}},
         {"-m", "charset", "-d", "-s", "-u"}},
    };
    const TempDir elsewhere;
    const std::string noSettings = elsewhere.file("empty.ini");
    writeBytes(noSettings, "");
    for (const auto& s : settings) {
        SCOPED_TRACE(s.what);
        window.reset();
        writeSettings(settingsWith(s.file));
        open();
        openPanel();
        for (const int length : {1, 2, 6, 7, 100, 256, 998, 999}) {
            SCOPED_TRACE(length);
            setLength(QString::number(length));
            std::vector<std::string> args = s.options;
            args.insert(args.end(),
                        {"-l", std::to_string(length), "-e", "-n", "1", "--settings", noSettings});
            const Finished run = runProgram(kOrvikGen, args);
            EXPECT_EQ(run.status, 0) << run.err;
            const std::string line = linesOf(run.out).empty() ? "" : linesOf(run.out)[0];
            const double bits = std::strtod(line.substr(line.find('\t') + 1).c_str(), nullptr);
            const std::string text = shown();
            const std::string head = "Стойкость: ";
            EXPECT_EQ(text.rfind(head, 0), 0u) << text;
            const double figure = std::strtod(text.substr(head.size()).c_str(), nullptr);
            // Both cut, never rounded up: the window's whole bits are those of orvik-gen's two
            // decimals.
            EXPECT_EQ(figure, std::floor(bits)) << text << " against " << line;
            // And its two times are those orvik-gen --guesses gives.
            args.push_back("--guesses");
            const std::vector<std::string> figures = linesOf(runProgram(kOrvikGen, args).out);
            ASSERT_EQ(figures.size(), 6u);
            const auto time = [](const std::string& l) { return l.substr(0, l.find(" — ")); };
            EXPECT_EQ(text.substr(text.find('\n') + 1), "подбор:\n\u2003" + time(figures[4]) +
                                                            "\nкаждый десятый:\n\u2003" +
                                                            time(figures[5]));
        }
    }
}

}  // namespace
}  // namespace orvik::testing
