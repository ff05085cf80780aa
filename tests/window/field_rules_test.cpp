// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFocusEvent>
#include <QLocale>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/number_text.h"
#include "tests/window/window_fixture.h"

namespace orvik::testing {
namespace {

const QString kRuleText = QStringLiteral("Допустимые значения от 1 до 999");
const QString kRuleTitle = QStringLiteral("Правило");

// Sets the default locale for one test and puts the previous one back.
class DefaultLocale {
  public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

  private:
    QLocale saved_;
};

class FieldRules : public WindowTest {
  protected:
    // A text written with "." as the separator, in the separator of the current locale.
    static QString local(const char* text) {
        return QString::fromUtf8(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
    static std::optional<std::int32_t> integerValue(const QString& text) {
        return settings::textToInt32(text.toStdString(), QLocale().decimalPoint().toStdString());
    }

    // The length field with the keyboard focus, as after the user clicked into it.
    QLineEdit* length() {
        if (!window || !window->isVisible())
            open();
        openPanel();
        QLineEdit* edit = field("txtPasswdLen");
        click(edit);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        return edit;
    }

    static void selectAll(QLineEdit* edit) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    }
    static void paste(QLineEdit* edit, const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    // Replaces the whole text in one change.
    static void pasteOver(QLineEdit* edit, const QString& text) {
        selectAll(edit);
        paste(edit, text);
    }

    static void expectCaretAtEnd(const QLineEdit* edit) {
        EXPECT_EQ(edit->cursorPosition(), edit->text().size());
        EXPECT_FALSE(edit->hasSelectedText());
    }
    void expectRuleMessages(std::size_t count) {
        ASSERT_EQ(dialogs.shown.size(), count);
        for (const auto& shown : dialogs.shown) {
            EXPECT_EQ(shown.kind, FakeDialogs::Kind::Information);
            EXPECT_EQ(shown.text, kRuleText);
            EXPECT_EQ(shown.title, kRuleTitle);
        }
    }

    enum class Change { Typed, Pasted, Deleted };
    struct LengthCase {
        const char* input;  // "." stands for the locale's separator
        Change how;
        bool message;
        const char* text;
        std::int32_t value;
    };

    // One change over the selected text of a fresh window, then the state the rule leaves.
    void runLengthTable() {
        const LengthCase cases[] = {
            {"", Change::Deleted, false, "1", 1},
            {"0", Change::Typed, false, "1", 1},
            {"00", Change::Pasted, false, "1", 1},
            {"000", Change::Pasted, false, "1", 1},
            {"-0", Change::Pasted, false, "1", 1},
            {".5", Change::Pasted, false, "1", 1},
            {"0.5", Change::Pasted, false, "1", 1},
            {".6", Change::Pasted, false, "0.6", 1},
            {"-5", Change::Pasted, false, "5", 5},
            {"-.6", Change::Pasted, false, "0.6", 1},
            {"abc", Change::Pasted, true, "6", 6},
            {"-", Change::Typed, true, "6", 6},
            {".", Change::Typed, true, "6", 6},
            {"5", Change::Typed, false, "5", 5},
            {"12", Change::Pasted, false, "12", 12},
            {"007", Change::Pasted, false, "7", 7},
            {" 5", Change::Pasted, false, "5", 5},
            {"7.", Change::Pasted, false, "7", 7},
            {"1.5", Change::Pasted, false, "1.5", 2},
            {"2.5", Change::Pasted, false, "2.5", 2},
            {"1e2", Change::Pasted, false, "100", 100},
            {"1e3", Change::Pasted, false, "100", 100},
            {".51", Change::Pasted, false, "1", 1},
            {"&H10", Change::Pasted, false, "1", 1},
            {"999", Change::Pasted, false, "999", 999},
            {"3e9", Change::Pasted, true, "6", 6},
            // A one-line field keeps a pasted text's first line only.
            {"12\r\n3", Change::Pasted, false, "12", 12},
            {"5\n", Change::Pasted, false, "5", 5},
        };
        for (const auto& c : cases) {
            const QString input = local(c.input);
            SCOPED_TRACE(("\"" + input + "\"").toStdString());
            window.reset();
            dialogs.shown.clear();
            QLineEdit* edit = length();
            selectAll(edit);
            switch (c.how) {
                case Change::Typed:
                    type(edit, input);
                    break;
                case Change::Pasted:
                    paste(edit, input);
                    break;
                case Change::Deleted:
                    QTest::keyClick(edit, Qt::Key_Backspace);
                    break;
            }
            EXPECT_EQ(edit->text(), local(c.text));
            expectRuleMessages(c.message ? 1 : 0);
            EXPECT_EQ(integerValue(edit->text()), c.value);
            expectCaretAtEnd(edit);
        }
    }
};

// ---- The length rule -----------------------------------------------------------------------

using FieldRulesLength = FieldRules;

TEST_F(FieldRulesLength, OneChangeEndsInItsCleanedTextInTheUserLocale) {
    runLengthTable();
}

TEST_F(FieldRulesLength, OneChangeEndsInItsCleanedTextUnderACommaLocale) {
    const DefaultLocale russian(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    runLengthTable();
}

TEST_F(FieldRulesLength, DeletingTheOnlyCharacterGivesOneBeforeAnyoneSeesItEmpty) {
    QLineEdit* edit = length();
    QTest::keyClick(edit, Qt::Key_End);
    // Connected after the window's handler: runs once the rule has returned for each change.
    std::vector<QString> seen;
    QObject observer;
    QObject::connect(edit, &QLineEdit::textChanged, &observer,
                     [&seen, edit] { seen.push_back(edit->text()); });
    QTest::keyClick(edit, Qt::Key_Backspace);
    ASSERT_FALSE(seen.empty());
    for (const QString& text : seen)
        EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    expectCaretAtEnd(edit);
    expectRuleMessages(0);
}

TEST_F(FieldRulesLength, ZeroTypedOverTheSelectionGivesOneAndTheNextDigitFollowsIt) {
    QLineEdit* edit = length();
    selectAll(edit);
    type(edit, QStringLiteral("0"));
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    expectCaretAtEnd(edit);
    type(edit, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("15"));
    expectRuleMessages(0);
}

TEST_F(FieldRulesLength, ATypedSeparatorIsDroppedButAPastedFractionStays) {
    QLineEdit* edit = length();
    selectAll(edit);
    type(edit, QStringLiteral("1"));
    type(edit, QLocale().decimalPoint());
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    type(edit, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("15"));

    pasteOver(edit, local("1.5"));
    EXPECT_EQ(edit->text(), local("1.5"));
    EXPECT_EQ(integerValue(edit->text()), 2);
    expectCaretAtEnd(edit);
    expectRuleMessages(0);
}

TEST_F(FieldRulesLength, ALoneMinusIsRejectedButANegativeNumberIsMadePositive) {
    QLineEdit* edit = length();
    selectAll(edit);
    type(edit, QStringLiteral("-"));
    EXPECT_EQ(edit->text(), QStringLiteral("6"));
    expectRuleMessages(1);

    pasteOver(edit, QStringLiteral("-5"));
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    expectCaretAtEnd(edit);

    // A minus typed in front of a number is a negative number, not a lone sign.
    QTest::keyClick(edit, Qt::Key_Home);
    type(edit, QStringLiteral("-"));
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    expectCaretAtEnd(edit);
    expectRuleMessages(1);
}

TEST_F(FieldRulesLength, ATypedLetterShowsTheMessageOnceAndThenTheFieldShowsSix) {
    QLineEdit* edit = length();
    pasteOver(edit, QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_End);
    // For every text the field shows, how many messages had been shown by then.
    std::vector<std::pair<QString, std::size_t>> seen;
    QObject observer;
    QObject::connect(edit, &QLineEdit::textChanged, &observer,
                     [&] { seen.emplace_back(edit->text(), dialogs.shown.size()); });
    type(edit, QStringLiteral("x"));
    expectRuleMessages(1);
    EXPECT_EQ(edit->text(), QStringLiteral("6"));
    expectCaretAtEnd(edit);
    ASSERT_FALSE(seen.empty());
    for (const auto& [text, messages] : seen) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text, QStringLiteral("6"));
        EXPECT_EQ(messages, 1u) << "the message comes before the text is replaced";
    }
}

struct MiddleEdit {
    const char* start;
    int caret;
    const char* insert;  // typed, or pasted when `pasted`; nullptr for a key
    bool pasted;
    Qt::Key key;
    const char* text;
};

TEST_F(FieldRulesLength, EveryEditInTheMiddleLeavesTheCaretAfterTheLastCharacter) {
    const MiddleEdit edits[] = {
        {"15", 1, "2", false, Qt::Key_unknown, "125"},
        {"15", 1, "0", true, Qt::Key_unknown, "105"},
        {"15", 0, "3", false, Qt::Key_unknown, "315"},
        {"125", 1, nullptr, false, Qt::Key_Delete, "15"},
        {"125", 2, nullptr, false, Qt::Key_Backspace, "15"},
    };
    QLineEdit* edit = length();
    for (const auto& e : edits) {
        SCOPED_TRACE(e.text);
        pasteOver(edit, QString::fromLatin1(e.start));
        QTest::keyClick(edit, Qt::Key_Home);
        for (int i = 0; i < e.caret; ++i)
            QTest::keyClick(edit, Qt::Key_Right);
        EXPECT_EQ(edit->cursorPosition(), e.caret);
        if (edit->cursorPosition() != e.caret)
            continue;
        if (!e.insert)
            QTest::keyClick(edit, e.key);
        else if (e.pasted)
            paste(edit, QString::fromLatin1(e.insert));
        else
            type(edit, QString::fromLatin1(e.insert));
        EXPECT_EQ(edit->text(), QString::fromLatin1(e.text));
        expectCaretAtEnd(edit);
    }
    expectRuleMessages(0);
}

struct Overlong {
    const char* pasted;  // "." stands for the locale's separator
    const char* text;
};

TEST_F(FieldRulesLength, NoTextOfMoreThanThreeCharactersAndNoValueAbove999Stays) {
    const Overlong pastes[] = {
        {"1e3", "100"}, {"1234", "123"}, {"9999", "999"},
        {"1e9", "100"}, {"&HFFF", "15"}, {"999.9", "999"},
    };
    QLineEdit* edit = length();
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.pasted);
        pasteOver(edit, local(p.pasted));
        EXPECT_EQ(edit->text(), local(p.text));
        const auto value = integerValue(edit->text());
        EXPECT_TRUE(value.has_value());
        EXPECT_LE(value.value_or(1000), 999);
        expectCaretAtEnd(edit);
    }
    // A full field takes nothing more, typed or pasted.
    pasteOver(edit, QStringLiteral("999"));
    QTest::keyClick(edit, Qt::Key_End);
    type(edit, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("999"));
    paste(edit, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("999"));
    expectRuleMessages(0);
}

struct LoadedLength {
    const char* value;
    const char* text;
    bool message;
};

TEST_F(FieldRulesLength, ALengthFromTheSettingsFileGoesThroughTheRuleDuringStartUp) {
    const LoadedLength loads[] = {
        {"abc", "6", true},
        {"1000", "100", false},
        {"3e9", "6", true},
        {"", "1", false},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.value);
        window.reset();
        dialogs.shown.clear();
        writeSettings(std::string("[GENERAL]\r\nPWDLEN=") + l.value + "\r\n");
        open();
        EXPECT_EQ(field("txtPasswdLen")->text(), QString::fromLatin1(l.text));
        expectRuleMessages(l.message ? 1 : 0);
        // The box waits for the window, so that it stands over it; the field holds "6" at once.
        for (const auto& shown : dialogs.shown)
            EXPECT_TRUE(shown.parentVisible) << "shown before the window";
    }
}

// ---- The group cap -------------------------------------------------------------------------

using FieldRulesGroupCap = FieldRules;

struct CapCase {
    const char* settings;  // orvik.ini, or nullptr for none
    const char* length;    // "." stands for the locale's separator
    const char* group;     // the group text afterwards
};

TEST_F(FieldRulesGroupCap, MovingTheFocusOnCopiesASmallerLengthIntoTheGroup) {
    const CapCase cases[] = {
        {nullptr, "2", "2"},
        {"[ORVIK]\r\nGROUP=5\r\n", "5", "5"},
        {nullptr, "1.5", "1.5"},
        {nullptr, "2.5", "2.5"},  // 2.5 is 2, below 3
        {nullptr, "3", "3"},
        {nullptr, "4", "3"},
        {"[ORVIK]\r\nGROUP=2.5\r\n", "2", "2.5"},  // 2.5 is 2, not above 2
        {"[ORVIK]\r\nGROUP=abc\r\n", "2", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.length) + " / " + (c.settings ? c.settings : "-"));
        window.reset();
        if (c.settings)
            writeSettings(local(c.settings).toStdString());
        else
            std::remove(dir.file("orvik.ini").c_str());
        QLineEdit* edit = length();
        pasteOver(edit, local(c.length));
        EXPECT_EQ(edit->text(), local(c.length));
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), edit);
        if (edit->text() != local(c.length) || QApplication::focusWidget() == edit)
            continue;
        EXPECT_EQ(field("txtOrvikG")->text(), local(c.group));
        EXPECT_EQ(bar("vsG")->value(), 3);
    }
}

struct ReasonCase {
    Qt::FocusReason reason;
    const char* name;
    bool caps;
};

TEST_F(FieldRulesGroupCap, OnlyAFocusLossToAnotherControlCapsTheGroup) {
    const ReasonCase reasons[] = {
        {Qt::ActiveWindowFocusReason, "active window", false},
        {Qt::PopupFocusReason, "popup", false},
        {Qt::TabFocusReason, "tab", true},
        {Qt::BacktabFocusReason, "backtab", true},
        {Qt::MouseFocusReason, "mouse", true},
        {Qt::ShortcutFocusReason, "shortcut", true},
        {Qt::OtherFocusReason, "other", true},
    };
    for (const auto& r : reasons) {
        SCOPED_TRACE(r.name);
        window.reset();
        QLineEdit* edit = length();
        pasteOver(edit, QStringLiteral("2"));
        QFocusEvent focusOut(QEvent::FocusOut, r.reason);
        QApplication::sendEvent(edit, &focusOut);
        EXPECT_EQ(field("txtOrvikG")->text(), r.caps ? QStringLiteral("2") : QStringLiteral("3"));
    }
}

TEST_F(FieldRulesGroupCap, AnotherWindowTakingTheKeyboardLeavesTheGroup) {
    QLineEdit* edit = length();
    pasteOver(edit, QStringLiteral("2"));
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(field("txtOrvikG")->text(), QStringLiteral("3"));
    // Back in the window the field still has the focus, and moving on caps the group.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(field("txtOrvikG")->text(), QStringLiteral("2"));
}

struct GenerateCase {
    const char* orvik;
    const char* group;
};

TEST_F(FieldRulesGroupCap, GenerateCapsTheGroupUnlessOrvikIsClear) {
    const GenerateCase cases[] = {{"1", "2"}, {"2", "2"}, {"0", "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orvik);
        window.reset();
        // The length comes from the file, so the length field never has the focus.
        // A key missing from the file loads as an empty text, so all three are written.
        writeSettings(std::string("[ORVIK]\r\nORVIK=") + c.orvik +
                      "\r\nRADIUS=1\r\nGROUP=3\r\n[GENERAL]\r\nPWDLEN=2\r\n");
        open();
        EXPECT_EQ(field("txtPasswdLen")->text(), QStringLiteral("2"));
        EXPECT_NE(QApplication::focusWidget(), field("txtPasswdLen"));
        if (QApplication::focusWidget() == field("txtPasswdLen"))
            continue;
        click(button("cmdGenerate"));
        EXPECT_EQ(field("txtOrvikG")->text(), QString::fromLatin1(c.group));
        EXPECT_EQ(bar("vsG")->value(), 3);
    }
}

// ---- The scroll bar displays ---------------------------------------------------------------

using FieldRulesBars = FieldRules;

struct ArrowCase {
    const char* bar;
    const char* display;
    const char* actions;  // '+' lower arrow, '-' upper arrow, 'E' the End key
    int value;
};

TEST_F(FieldRulesBars, ArrowsAndKeysShowTheBarsValueAndStopAtTheEnds) {
    const ArrowCase cases[] = {
        {"vsR", "txtOrvikR", "+", 2},    {"vsG", "txtOrvikG", "-", 2},
        {"vsG", "txtOrvikG", "+", 4},    {"vsR", "txtOrvikR", "++-", 2},
        {"vsR", "txtOrvikR", "-", 1},    {"vsR", "txtOrvikR", "E", 255},
        {"vsR", "txtOrvikR", "E+", 255}, {"vsG", "txtOrvikG", "--", 1},
        {"vsG", "txtOrvikG", "---", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bar) + " " + c.actions);
        window.reset();
        open();
        QScrollBar* scrollBar = bar(c.bar);
        QLineEdit* display = field(c.display);
        for (const char* a = c.actions; *a; ++a) {
            if (*a == 'E') {
                scrollBar->setFocus(Qt::TabFocusReason);
                QTest::keyClick(scrollBar, Qt::Key_End);
            } else {
                clickArrow(scrollBar, *a == '+');
            }
            EXPECT_EQ(display->text(), QString::number(scrollBar->value()));
        }
        EXPECT_EQ(scrollBar->value(), c.value);
        EXPECT_EQ(display->text(), QString::number(c.value));
    }
}

TEST_F(FieldRulesBars, AThumbDragShowsTheValueOnlyWhenReleased) {
    open();
    QScrollBar* group = bar("vsG");
    QLineEdit* display = field("txtOrvikG");
    // The real bar is 19 px tall and draws no thumb; a tall one gives the mouse a thumb to drag.
    group->resize(15, 300);
    const QRect thumb = scrollBarPart(group, QStyle::SC_ScrollBarSlider);
    ASSERT_FALSE(thumb.isEmpty());

    QPoint at = thumb.center();
    QTest::mousePress(group, Qt::LeftButton, {}, at);
    for (int step = 0; step < 5; ++step) {
        at.ry() += 30;
        QTest::mouseMove(group, at);
        EXPECT_EQ(display->text(), QStringLiteral("3"));
    }
    ASSERT_GT(group->sliderPosition(), 50) << "the thumb follows the mouse";
    QTest::mouseRelease(group, Qt::LeftButton, {}, at);
    EXPECT_GT(group->value(), 50);
    EXPECT_EQ(display->text(), QString::number(group->value()));
}

struct LoadedDisplay {
    const char* settings;
    const char* bar;
    const char* display;
    const char* loaded;  // the display after start-up, while the bar keeps its design value
    int designValue;
    bool lower;
    const char* clicked;
};

TEST_F(FieldRulesBars, ADisplayFromTheSettingsFileMovesNoBarAndTheNextMoveOverwritesIt) {
    const LoadedDisplay cases[] = {
        {"[ORVIK]\r\nRADIUS=7\r\n", "vsR", "txtOrvikR", "7", 1, true, "2"},
        {"[ORVIK]\r\nRADIUS=5\r\n", "vsR", "txtOrvikR", "5", 1, false, "5"},
        {"[ORVIK]\r\nGROUP=9\r\n", "vsG", "txtOrvikG", "9", 3, false, "2"},
        {"[ORVIK]\r\nGROUP=abc\r\n", "vsG", "txtOrvikG", "abc", 3, true, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        window.reset();
        writeSettings(c.settings);
        open();
        QScrollBar* scrollBar = bar(c.bar);
        QLineEdit* display = field(c.display);
        EXPECT_EQ(display->text(), QString::fromLatin1(c.loaded));
        EXPECT_EQ(scrollBar->value(), c.designValue);
        clickArrow(scrollBar, c.lower);
        EXPECT_EQ(display->text(), QString::fromLatin1(c.clicked));
    }
}

TEST_F(FieldRulesBars, AfterTheCapTheGroupBarCountsOnFromItsOwnValue) {
    QLineEdit* edit = length();
    pasteOver(edit, QStringLiteral("2"));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_EQ(field("txtOrvikG")->text(), QStringLiteral("2"));
    ASSERT_EQ(bar("vsG")->value(), 3);
    clickArrow(bar("vsG"), true);
    EXPECT_EQ(field("txtOrvikG")->text(), QStringLiteral("4"));
}

}  // namespace
}  // namespace orvik::testing
