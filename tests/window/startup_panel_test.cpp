// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <vector>

#include "orvik/config.h"
#include "tests/window/window_fixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvik::testing {
namespace {

// Checks how the window behaves from its first appearance: its size and focus, the handle that
// opens and closes the side panel, the keyboard, the check boxes and the real message boxes. Most
// steps go through simulated clicks and keys, and the result is read from geometry, focus and
// enabled states. Two states run through the tests: the panel, reported as -1 when closed and 0
// when open, and chOrvik, whose value decides which controls are usable. A control inside the
// panel can be clicked once the panel is open, so tests open it first where they need to.
const QString kExpandHandle = QStringLiteral("\r\n>\r\n>\r\n>\r\n");
// The arrows show which way the window's right edge will go at the next click, so the open panel
// carries this caption.
const QString kCollapseHandle = QStringLiteral("\r\n<\r\n<\r\n<\r\n");

class StartUp : public WindowTest {
  protected:
    window::MessageBoxDialogs boxes;  // the real ones, for tests that put them in place
};

TEST_F(StartUp, OpensCollapsedWithTheFocusOnTheJournal) {
    auto& form = open();
    EXPECT_EQ(form.frameGeometry().width(), 7530 / 15);
    EXPECT_EQ(form.height(), 413);
    EXPECT_EQ(control<QLabel>("lblSetup")->text(), kExpandHandle);
    EXPECT_EQ(form.panelOpen(), -1);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("lstJurnal"));
    EXPECT_TRUE(dialogs.shown.empty());
    // The handle stays in view; the panel lies at the right edge and beyond.
    EXPECT_LT(control<QWidget>("lblSetup")->geometry().right(), form.width());
    EXPECT_LT(form.width(), control<QWidget>("frSetup")->geometry().right());
    EXPECT_EQ(checkValue(box("chOrvik")), 1);
    EXPECT_TRUE(control<QGroupBox>("frOrvik")->isEnabled());
    EXPECT_FALSE(box("chDig")->isEnabled());
    EXPECT_FALSE(box("chSSim")->isEnabled());
}

TEST_F(StartUp, TheHandleWidensAndNarrowsTheWindowKeepingItsLeftEdge) {
    auto& form = open();
    auto* handle = control<QLabel>("lblSetup");
    // Where the widened window fits on the screen (the next test has it where it does not).
    form.move(form.screen()->availableGeometry().left() + 10, form.frameGeometry().top());
    const int left = form.frameGeometry().left();
    struct Step {
        int width;
        const QString& caption;
        int panelOpen;
    };
    const Step steps[] = {{10785 / 15, kCollapseHandle, 0},
                          {7530 / 15, kExpandHandle, -1},
                          {10785 / 15, kCollapseHandle, 0}};
    for (const auto& step : steps) {
        click(handle);
        EXPECT_EQ(form.frameGeometry().width(), step.width);
        EXPECT_EQ(form.frameGeometry().left(), left);
        EXPECT_EQ(form.height(), 413);
        EXPECT_EQ(handle->text(), step.caption);
        EXPECT_EQ(form.panelOpen(), step.panelOpen);
    }
    // Expanded, the whole panel shows.
    const QWidget* panel = control<QWidget>("frSetup");
    EXPECT_LE(panel->geometry().right(), form.width());
}

// Widened near the screen's right edge, the window moves left until it fits; where it fits,
// its left edge stays.
TEST_F(StartUp, AWidenedWindowStaysOnItsScreen) {
    auto& form = open();
    const QRect area = form.screen()->availableGeometry();
    const int expanded = 10785 / 15;
    ASSERT_GT(area.width(), expanded);
    auto* handle = control<QLabel>("lblSetup");
    for (const int left : {area.left(), area.right() + 1 - expanded, area.right() - 500}) {
        SCOPED_TRACE(left);
        if (form.panelOpen() == 0)
            click(handle);
        form.move(left, form.frameGeometry().top());
        click(handle);
        EXPECT_EQ(form.frameGeometry().width(), expanded);
        EXPECT_EQ(form.frameGeometry().left(), std::min(left, area.right() + 1 - expanded));
        EXPECT_LE(form.frameGeometry().right(), area.right());
        // Narrowed again, it stays where it was moved to.
        const int moved = form.frameGeometry().left();
        click(handle);
        EXPECT_EQ(form.frameGeometry().left(), moved);
    }
}

// F1 tells what the program is, over the window, on every system; the focus stays where it was.
TEST_F(StartUp, F1ShowsWhatTheProgramIs) {
    open();
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(window.get(), Qt::Key_F1);
    const FakeDialogs::Shown* shown = onlyShown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->kind, FakeDialogs::Kind::About);
    EXPECT_EQ(shown->title, QStringLiteral("О программе"));
    EXPECT_TRUE(shown->parentVisible);
    const QStringList lines = shown->text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Генератор Orvik-паролей"));
    EXPECT_EQ(lines[1], QStringLiteral("Версия " ORVIK_VERSION));
    EXPECT_TRUE(shown->text.contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_TRUE(shown->text.contains(QStringLiteral("Гарантий нет")));
    // orvik-gen carries the catalogue of sites' rules, whose MIT notice every copy names.
    EXPECT_TRUE(
        shown->text.contains(QStringLiteral("Каталог правил сайтов для orvik-gen --site: © ")));
    EXPECT_TRUE(shown->text.contains(QStringLiteral(" Apple Inc., лицензия MIT.")));
    // This build names no address: the source is the archive published beside the release.
    EXPECT_TRUE(shown->text.contains(
        QStringLiteral("Исходный текст этой версии — архив orvik-" ORVIK_VERSION
                       ".tar.gz, опубликованный там же, где программа.")));
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

// Alt+Space, then a letter, chooses the system menu's entry: its letter is marked once and is no
// other entry's, here the system's own as Windows (or Wine) names them in its language.
TEST(SystemMenu, TheAboutEntryHasAnAccessLetterOfItsOwn) {
    const QString entry =
        QString::fromUtf8(window::frmMain::kAboutEntry.data(),
                          static_cast<qsizetype>(window::frmMain::kAboutEntry.size()));
    ASSERT_EQ(entry.count(QLatin1Char('&')), 1);
    const qsizetype marked = entry.indexOf(QLatin1Char('&')) + 1;
    ASSERT_LT(marked, entry.size());
    const QChar letter = entry.at(marked).toLower();
    EXPECT_TRUE(letter.isLetter());
    EXPECT_EQ(entry.mid(0, marked - 1) + entry.mid(marked), QStringLiteral("О программе…"));
#ifdef _WIN32
    const HWND frame =
        CreateWindowExW(0, L"STATIC", L"menu", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 200,
                        100, nullptr, nullptr, nullptr, nullptr);
    if (frame == nullptr)
        GTEST_SKIP() << "no window could be made: Wine without a display has none to make";
    const HMENU menu = GetSystemMenu(frame, FALSE);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        const QString own = QString::fromWCharArray(text);
        SCOPED_TRACE(own.toStdString());
        const qsizetype at = own.indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < own.size()) {
            EXPECT_NE(own.at(at + 1).toLower(), letter);
        }
    }
    DestroyWindow(frame);
#endif
}

// The names in order are where the focus must be after each press of Tab, counted from lstJurnal,
// which is also the last name, so the round has to close.
struct TabCase {
    const char* description;
    bool clearOrvik;
    std::vector<const char*> order;
};

// The described order, the handle holding its own place; moving into the collapsed panel opens
// it, so the keyboard never rests on a control out of sight.
TEST_F(StartUp, TabVisitsTheFocusableControlsInTheirOrder) {
    // Clearing chOrvik takes the four controls of its frame out of the round and brings in chDig
    // and chSSim, so 16 stops become 16 - 4 + 2 = 14.
    const TabCase cases[] = {
        {"neighbourhood mode",
         false,
         {"cmdSaveD", "cmdClear", "cmdSaveB", "txtPassword", "cmdGenerate", "cmdToJurnal",
          "cmdSaveSetup", "chOrvik", "txtOrvikR", "vsR", "vsG", "txtOrvikG", "txtPasswdLen", "chUR",
          "lblSetup", "lstJurnal"}},
        {"character-set mode",
         true,
         {"cmdSaveD", "cmdClear", "cmdSaveB", "txtPassword", "cmdGenerate", "cmdToJurnal",
          "cmdSaveSetup", "chOrvik", "txtPasswdLen", "chUR", "chDig", "chSSim", "lblSetup",
          "lstJurnal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        window.reset();
        open();
        // The box can be reached with the panel open, so the panel is opened, the box cleared and
        // the panel closed again. Closing it moves the focus, which is why it is put back on the
        // list by hand; both cases then start alike.
        if (c.clearOrvik) {
            openPanel();
            clickBox(box("chOrvik"));
            click(control<QLabel>("lblSetup"));
            control<QWidget>("lstJurnal")->setFocus(Qt::OtherFocusReason);
        }
        EXPECT_EQ(window->panelOpen(), -1);
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("lstJurnal"));
        if (QApplication::focusWidget() != control<QWidget>("lstJurnal"))
            continue;
        for (const char* expected : c.order) {
            // The key goes to whichever widget really has the focus, so a wrong stop carries on
            // from there and is not hidden by the next press.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_NE(focus, nullptr) << "no focus instead of " << expected;
            // The next press needs a widget to go to, so the walk ends here if the focus is lost.
            if (focus == nullptr)
                break;
            EXPECT_EQ(focus->objectName().toStdString(), expected);
            EXPECT_TRUE(focus->isVisible()) << expected;
        }
        EXPECT_EQ(window->panelOpen(), 0) << "Tab into the panel opens it";
    }
}

// Shift+Tab from the handle goes back into the collapsed panel and so opens it; closing the
// panel with the focus inside it gives the focus to the handle; the handle opens and closes
// the panel with Space and Return.
TEST_F(StartUp, TheHandleIsAButtonForTheKeyboard) {
    open();
    QLabel* handle = control<QLabel>("lblSetup");
    handle->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), handle);
    // chUR is the last usable control before the handle, because chDig and chSSim are disabled
    // while chOrvik is ticked.
    QTest::keyClick(handle, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(window->panelOpen(), 0);
    EXPECT_EQ(QApplication::focusWidget(), box("chUR"));

    click(handle);
    EXPECT_EQ(window->panelOpen(), -1);
    EXPECT_EQ(QApplication::focusWidget(), handle);
    EXPECT_FALSE(box("chUR")->isVisible());

    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        const std::int16_t before = window->panelOpen();
        QTest::keyClick(handle, key);
        // ~ turns -1 into 0 and 0 into -1, so each key must switch the panel over. The cast is
        // there because ~ works on int and gives an int back.
        EXPECT_EQ(window->panelOpen(), static_cast<std::int16_t>(~before)) << key;
    }
}

// Return presses a focused button, as Space does.
TEST_F(StartUp, ReturnPressesTheFocusedButton) {
    open();
    QPushButton* generate = button("cmdGenerate");
    generate->setFocus(Qt::TabFocusReason);
    const QString before = field("txtPassword")->text();
    QTest::keyClick(generate, Qt::Key_Return);
    EXPECT_NE(field("txtPassword")->text(), before);
    // Taken anew, so that Space has to bring a change of its own and cannot pass on the one Return
    // made.
    const QString second = field("txtPassword")->text();
    QTest::keyClick(generate, Qt::Key_Space);
    EXPECT_NE(field("txtPassword")->text(), second);
}

struct EnablingCase {
    std::int16_t value;
    bool orvikFrame;
    bool options;
};

TEST_F(StartUp, TheEnablingRuleFollowsEveryValueTheProgramSets) {
    const EnablingCase cases[] = {
        {0, false, true}, {2, true, false}, {1, true, false}, {0, false, true}, {1, true, false}};
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        setCheckValue(box("chOrvik"), c.value);
        EXPECT_EQ(checkValue(box("chOrvik")), c.value);
        EXPECT_EQ(control<QGroupBox>("frOrvik")->isEnabled(), c.orvikFrame);
        EXPECT_EQ(box("chDig")->isEnabled(), c.options);
        EXPECT_EQ(box("chSSim")->isEnabled(), c.options);
        // Only enabled states change: the options keep their ticks, the fields their texts.
        EXPECT_EQ(checkValue(box("chDig")), 1);
        EXPECT_EQ(checkValue(box("chSSim")), 1);
        EXPECT_TRUE(box("chUR")->isEnabled());
        EXPECT_EQ(field("txtOrvikR")->text(), QStringLiteral("1"));
    }
}

TEST_F(StartUp, TheUsersClicksOnlyTickAndClear) {
    open();
    QCheckBox* orvik = box("chOrvik");
    clickBox(orvik);
    EXPECT_EQ(checkValue(orvik), 0);
    EXPECT_FALSE(control<QGroupBox>("frOrvik")->isEnabled());
    EXPECT_TRUE(box("chDig")->isEnabled());
    QTest::keyClick(orvik, Qt::Key_Space);
    EXPECT_EQ(checkValue(orvik), 1);
    EXPECT_TRUE(control<QGroupBox>("frOrvik")->isEnabled());
    EXPECT_FALSE(box("chDig")->isEnabled());

    setCheckValue(orvik, 2);
    ASSERT_EQ(checkValue(orvik), 2);
    std::vector<std::int16_t> values;
    for (int i = 0; i < 4; ++i) {
        clickBox(orvik);
        values.push_back(checkValue(orvik));
    }
    EXPECT_EQ(values, (std::vector<std::int16_t>{0, 1, 0, 1}));
}

TEST_F(StartUp, ADisabledOrvikFrameMakesItsControlsUnusable) {
    open();
    click(control<QLabel>("lblSetup"));
    clickBox(box("chOrvik"));
    // The arrow sits in the disabled frame, so the click must leave both the bar and its text at
    // 1.
    clickArrow(bar("vsR"), true);
    EXPECT_EQ(bar("vsR")->value(), 1);
    EXPECT_EQ(field("txtOrvikR")->text(), QStringLiteral("1"));
    click(field("txtOrvikG"));
    EXPECT_NE(QApplication::focusWidget(), field("txtOrvikG"));
    // Asks whether anything between the bar and the window disables it, which here is the frame.
    EXPECT_TRUE(bar("vsR")->isEnabledTo(window.get()) == false);
}

TEST_F(StartUp, ReadOnlyFieldsTakeTheFocusAndSelectionButNoTyping) {
    open();
    for (const char* name : {"txtOrvikR", "txtOrvikG"}) {
        SCOPED_TRACE(name);
        QLineEdit* readOnly = field(name);
        const QString before = readOnly->text();
        click(readOnly);
        EXPECT_EQ(QApplication::focusWidget(), readOnly);
        // With the whole text selected, a 9 would replace it in a field that took typing, and
        // Backspace would then empty it. Unchanged text rules out both.
        QTest::keyClick(readOnly, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(readOnly->selectedText(), before);
        QTest::keyClicks(readOnly, "9");
        QTest::keyClick(readOnly, Qt::Key_Backspace);
        EXPECT_EQ(readOnly->text(), before);
    }
}

// The real message boxes, where a user meets them: centred over the window, the ones the start
// shows (for a settings file that cannot be read, for a length the rule refuses) among them, on
// a desktop with no window manager to place them.
TEST_F(StartUp, MessageBoxesStandCentredOverTheWindow) {
    // Has to be in place before open(), since the first box already comes up during the start.
    realDialogs = &boxes;
    const struct {
        const char* name;
        bool folder;           // a folder in the settings file's place
        const char* settings;  // else the file
    } starts[] = {{"a folder in the file's place", true, nullptr},
                  {"a length that is no number", false, "[GENERAL]\r\nPWDLEN=abc\r\n"}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        window.reset();
        // Clears whatever the round before left, a folder or a file, after its window is gone.
        std::filesystem::remove_all(fsPath(dir.file("orvik.ini")));
        if (start.folder)
            std::filesystem::create_directory(fsPath(dir.file("orvik.ini")));
        else
            writeSettings(start.settings);
        struct Seen {
            QRect box;
            bool windowShown;
        };
        std::vector<Seen> seen;
        // A modal box holds up the call that shows it, so the answer has to be queued before that
        // call. The zero timer fires once the box runs its own event loop, finds the box as the
        // active modal widget and presses the button.
        const auto answerTheNextBox = [&seen, this](QMessageBox::StandardButton answer) {
            QTimer::singleShot(0, [&seen, answer, this] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // Leaves the lambda alone and not the test; the count of boxes below then comes
                // out short.
                ASSERT_NE(box, nullptr);
                // The position is noted while the box is still up, because the click on the next
                // line closes it.
                seen.push_back({box->frameGeometry(), window && window->isVisible()});
                box->button(answer)->click();
            });
        };
        answerTheNextBox(QMessageBox::Ok);
        open();
        // Answers No, so the question about clearing is seen and measured but nothing is cleared.
        answerTheNextBox(QMessageBox::No);
        click(button("cmdClear"));
        // One box from the start and one from cmdClear.
        EXPECT_EQ(seen.size(), 2u);
        const QPoint centre = window->frameGeometry().center();
        for (const Seen& shown : seen) {
            EXPECT_TRUE(shown.windowShown);
            // Adds the horizontal and the vertical distance: 2 and 2 pixels off still pass, 3 and
            // 2 do not. This leaves room for the rounding of odd sizes.
            EXPECT_LE((shown.box.center() - centre).manhattanLength(), 4)
                << "box at " << shown.box.x() << "," << shown.box.y() << ", window centre "
                << centre.x() << "," << centre.y();
        }
    }
}

}  // namespace
}  // namespace orvik::testing
