// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <stdexcept>

#include "generation/builders/charset.h"
#include "tests/window/window_fixture.h"

namespace orvik::testing {
namespace {

// Presses the window's generate button and checks the password it leaves, along with the trace of
// calls made on the random source, where R is a reseed and D a draw. The tests share one path:
// settings are written to the file, open() shows a window that has read them, and generate()
// clicks and returns the field's text. Settings therefore have to be written before open(). The
// trace tells the two modes apart even where the passwords look alike, and the messages shown tell
// a refused build from a finished one.
const std::string kGrid = "1234567890qwertyuiopasdfghjkl=zxcvbnm-+?";
// Must stay below kGrid: globals of one file are initialised in the order they are defined.
const std::string kGridAnyCase = kGrid + "QWERTYUIOPASDFGHJKLZXCVBNM";

long long countOf(const std::string& events, char kind) {
    return std::count(events.begin(), events.end(), kind);
}

class Generate : public WindowTest {
  protected:
    // The password field after a click on the generate button; a built password is also the
    // one the window keeps.
    std::string generate() {
        // The trace then covers this press alone, which the later check for no second reseed
        // relies on.
        random.events.clear();
        const std::size_t messages = dialogs.shown.size();
        click(button("cmdGenerate"));
        const QString shown = field("txtPassword")->text();
        // A refused build can leave an older text in the field that the window never built, so the
        // two are compared only when this press added no message.
        if (dialogs.shown.size() == messages) {
            EXPECT_EQ(shown, window->password());
        }
        return shown.toStdString();
    }
};

TEST_F(Generate, NeighbourhoodModeBuildsFromTheGridInItsDrawOrder) {
    open();
    const std::string password = generate();
    ASSERT_EQ(password.size(), 6u);
    EXPECT_EQ(password.find_first_not_of(kGrid), std::string::npos) << password;
    // L = 6, G = 3: two groups of (anchor + three steps), then the tail anchor.
    EXPECT_EQ(random.events,
              "RDDRDRDRD"
              "RDDRDRDRD"
              "RDD");

    clickBox(box("chUR"));
    bool sawUpper = false;
    // One short password may hold no capital, so capitals are looked for over all twenty runs,
    // while the counts must hold in each.
    for (int run = 0; run < 20; ++run) {
        const std::string upper = generate();
        EXPECT_EQ(upper.size(), 6u);
        EXPECT_EQ(upper.find_first_not_of(kGridAnyCase), std::string::npos) << upper;
        EXPECT_EQ(countOf(random.events, 'R'), 9);
        // Two groups of 2 + 3 draws and the tail's 2 make 12; capitals add one for each of the 6
        // symbols, giving 18.
        EXPECT_EQ(countOf(random.events, 'D'), 18) << "an uppercase draw per group symbol";
        sawUpper = sawUpper || std::any_of(upper.begin(), upper.end(), ::isupper);
    }
    EXPECT_TRUE(sawUpper);
}

TEST_F(Generate, CharacterSetModeDrawsFromTheChosenRunsAndSeedsOnce) {
    open();
    clickBox(box("chOrvik"));
    const std::string first = generate();
    ASSERT_EQ(first.size(), 6u);
    const std::string set = generation::symbolSet({true, true, false});
    EXPECT_EQ(first.find_first_not_of(set), std::string::npos) << first;
    // Together with the count of one below, this puts the only reseed ahead of all the draws.
    EXPECT_EQ(random.events.front(), 'R');
    EXPECT_EQ(countOf(random.events, 'R'), 1);

    const std::string second = generate();
    EXPECT_EQ(countOf(random.events, 'R'), 0) << "no reseed after the first";
    EXPECT_NE(first, second);

    // Digits and special characters off, capitals on: letters only.
    clickBox(box("chDig"));
    clickBox(box("chSSim"));
    clickBox(box("chUR"));
    QLineEdit* length = field("txtPasswdLen");
    length->setFocus(Qt::OtherFocusReason);
    // Selects the old length, so that the typed 999 replaces it instead of joining it.
    QTest::keyClick(length, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(length, "999");
    const std::string letters = generate();
    ASSERT_EQ(letters.size(), 999u);
    EXPECT_EQ(letters.find_first_not_of(generation::symbolSet({false, false, true})),
              std::string::npos);
    EXPECT_TRUE(std::any_of(letters.begin(), letters.end(), ::isupper));
    EXPECT_EQ(field("txtOrvikG")->text(), QStringLiteral("3")) << "no group cap in this mode";
}

TEST_F(Generate, TheClickCapsTheGroupAtTheLengthFirst) {
    // Only a settings file can put a group above the length without the focus leaving the field.
    writeSettings(settingsWith({{"GROUP", "9"}, {"PWDLEN", "5"}}));
    open();
    ASSERT_EQ(field("txtOrvikG")->text(), QStringLiteral("9"));
    const std::string password = generate();
    EXPECT_EQ(field("txtOrvikG")->text(), QStringLiteral("5"));
    EXPECT_EQ(bar("vsG")->value(), 3);
    ASSERT_EQ(password.size(), 5u);
    // Five steps, not nine, show that the build used the lowered group and not only that the
    // field's text changed.
    EXPECT_EQ(random.events,
              "RDD"
              "RDRDRDRDRD"
              "RDD")
        << "one group of five, no tail";
}

// The same 9 over 5 as in the capped case: the lowering belongs to neighbourhood mode, and here
// the length alone sets the size.
TEST_F(Generate, WithNeighbourhoodModeOffTheGroupIsLeftAlone) {
    writeSettings(settingsWith({{"ORVIK", "0"}, {"GROUP", "9"}, {"PWDLEN", "5"}}));
    open();
    EXPECT_EQ(generate().size(), 5u);
    EXPECT_EQ(field("txtOrvikG")->text(), QStringLiteral("9"));
}

// The message must not be null, since the loop reads its first character to choose the branch.
struct StoredCase {
    const char* key;
    const char* value;
    const char* message;  // empty when the build goes ahead
};

TEST_F(Generate, RadiusAndGroupTextsThatDoNotConvertAreRefusedWithAMessage) {
    // The values sit on both sides of each limit: -1 and 256 are refused, 0 and 255 build.
    const StoredCase cases[] = {
        {"RADIUS", "abc", "Радиус: допустимые значения от 0 до 255"},
        {"RADIUS", "", "Радиус: допустимые значения от 0 до 255"},
        {"RADIUS", "256", "Радиус: допустимые значения от 0 до 255"},
        {"GROUP", "-1", "Группа: допустимые значения от 0 до 255"},
        {"GROUP", "x", "Группа: допустимые значения от 0 до 255"},
        {"GROUP", "0", ""},
        {"RADIUS", "0", ""},
        {"RADIUS", "255", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << "=" << c.value);
        // The last case's window goes before the file is rewritten, so that open() starts one that
        // reads the new values.
        window.reset();
        dialogs.shown.clear();
        writeSettings(settingsWith({{c.key, c.value}}));
        open();
        // A marker of eight letters: a refusal must keep it, and a build of six symbols cannot be
        // mistaken for it.
        field("txtPassword")->setText(QStringLiteral("previous"));
        const std::string password = generate();
        if (*c.message) {
            if (const FakeDialogs::Shown* shown = onlyShown()) {
                EXPECT_EQ(shown->kind, FakeDialogs::Kind::Information);
                EXPECT_EQ(shown->text, QString::fromUtf8(c.message));
                EXPECT_EQ(shown->title, QStringLiteral("Правило"));
            }
            EXPECT_EQ(password, "previous");
            EXPECT_EQ(random.events, "") << "nothing is drawn";
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
            EXPECT_EQ(password.size(), 6u);
        }
    }
}

TEST_F(Generate, AGreyedSwitchStillMeansNeighbourhoodMode) {
    writeSettings(settingsWith({{"ORVIK", "2"}}));
    open();
    ASSERT_EQ(checkValue(box("chOrvik")), 2);
    const std::string password = generate();
    EXPECT_EQ(password.find_first_not_of(kGrid), std::string::npos);
    // Nine reseeds prove the mode, as a character set build makes one at most.
    EXPECT_EQ(countOf(random.events, 'R'), 9);
}

// A generator that cannot start, as SecureRandom without libsodium: its first draw, and every
// one after it, throws with the reason.
class UnstartableRandom final : public generation::RandomSource {
  public:
    static constexpr const char* kReason = "не запускается libsodium, источник случайных чисел";
    void reseed(std::uint32_t) override { fail(); }
    float draw() override { fail(); }
    std::uint64_t drawBits() override { fail(); }

  private:
    // Being noreturn lets the overrides that return a value end without a return statement.
    [[noreturn]] static void fail() { throw std::runtime_error(kReason); }
};

// The generator starts at the first password: where it cannot, each press of Generate says why,
// in either mode, makes no password and leaves the window open. The field keeps what it held,
// but for the character set's press, which empties it before every build.
TEST_F(Generate, AGeneratorThatCannotStartIsReportedAtEachPress) {
    UnstartableRandom unstartable;
    // Replaces the window before open(), so that only the random source differs from the fixture's
    // usual services.
    window = std::make_unique<window::frmMain>(window::FormServices{
        unstartable, clock, dialogs, settings::besideProgram(programDirectory)});
    open();
    field("txtPassword")->setText(QStringLiteral("previous"));
    // Neighbourhood mode has to come first: the box starts on, and the second pass clicks it off.
    for (const bool neighbourhood : {true, false}) {
        SCOPED_TRACE(neighbourhood);
        if (!neighbourhood)
            clickBox(box("chOrvik"));
        dialogs.shown.clear();
        EXPECT_EQ(generate(), neighbourhood ? "previous" : "");
        if (const FakeDialogs::Shown* shown = onlyShown()) {
            EXPECT_EQ(shown->kind, FakeDialogs::Kind::Warning);
            EXPECT_EQ(shown->text, QString::fromUtf8(UnstartableRandom::kReason));
            EXPECT_EQ(shown->title, QStringLiteral("Генератор Orvik-паролей"));
        }
        // The kept text was put in the field by the test, not built, so the window has no password
        // of its own.
        EXPECT_TRUE(window->password().isEmpty());
        EXPECT_TRUE(window->isVisible());
    }
}

}  // namespace
}  // namespace orvik::testing
