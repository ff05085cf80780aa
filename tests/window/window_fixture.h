// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generation/random/random.h"
#include "platform/system_reason.h"
#include "tests/support/permissions.h"
#include "tests/support/recording_random.h"
#include "tests/support/russian_text.h"
#include "tests/support/settings_text.h"
#include "tests/support/temp_dir.h"
#include "window/application.h"
#include "window/dialogs.h"
#include "window/form_profile.h"
#include "window/frm_main.h"

namespace orvik::testing {

// Why a file could not be written, in Russian whatever the locale: on POSIX the words for
// `posixError`; Windows reports the case by a code of its own.
inline void expectRussianReason(const QString& reason, int posixError) {
    EXPECT_TRUE(isRussianText(reason.toStdString())) << reason.toStdString();
#ifndef _WIN32
    EXPECT_EQ(reason, QString::fromStdString(platform::systemReason(posixError)));
#else
    static_cast<void>(posixError);
#endif
}

// A check box's value as the settings file holds it: 0 clear, 1 ticked, 2 greyed.
inline std::int16_t checkValue(const QCheckBox* box) {
    return static_cast<std::int16_t>(window::checkOf(box));
}
inline void setCheckValue(QCheckBox* box, std::int16_t value) {
    window::setCheck(box, static_cast<settings::Check>(value));
}

// The window's texts, Qt's and every other text of the program in `language` while it lives,
// and in Russian, the source, afterwards; windows made meanwhile show it.
class InWindowLanguage {
  public:
    explicit InWindowLanguage(std::string_view language) { window::useLanguage(*qApp, language); }
    ~InWindowLanguage() { window::useLanguage(*qApp, base::kSourceLanguage); }
    InWindowLanguage(const InWindowLanguage&) = delete;
    InWindowLanguage& operator=(const InWindowLanguage&) = delete;
};

// Records every message box and answers questions as scripted (Yes when nothing is scripted).
class FakeDialogs final : public window::Dialogs {
  public:
    enum class Kind { Information, Question, Warning, About };
    struct Shown {
        Kind kind;
        QString text;
        QString title;
        bool parentVisible;  // false while the window has not shown yet
        std::optional<Default> byDefault = std::nullopt;  // a question's default answer
    };

    void information(QWidget* parent, const QString& text, const QString& title) override {
        record(Kind::Information, parent, text, title);
    }
    bool question(QWidget* parent, const QString& text, const QString& title,
                  Default byDefault) override {
        record(Kind::Question, parent, text, title);
        shown.back().byDefault = byDefault;
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void warning(QWidget* parent, const QString& text, const QString& title) override {
        record(Kind::Warning, parent, text, title);
    }
    void about(QWidget* parent, const QString& text, const QString& title) override {
        record(Kind::About, parent, text, title);
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    std::function<void()> whileShown;  // what happens while a box is open, when given

  private:
    void record(Kind kind, QWidget* parent, const QString& text, const QString& title) {
        shown.push_back({kind, text, title, parent && parent->isVisible()});
        if (whileShown)
            whileShown();
    }
};

// A window over a temporary program folder, a keyed generator that records its reseeds and
// draws, a fixed clock and recorded message boxes.
class WindowTest : public ::testing::Test {
  protected:
    ~WindowTest() override {
        window.reset();
        QApplication::clipboard()->clear();
    }

    // Makes the window without showing it: every control holds its design-time value.
    window::frmMain& create() {
        window = std::make_unique<window::frmMain>(
            window::FormServices{random, clock, realDialogs ? *realDialogs : dialogs,
                                 files ? *files : settings::besideProgram(programDirectory)});
        return *window;
    }

    // Makes and shows the window (the load handler runs first) and gives it the keyboard.
    window::frmMain& open() {
        if (!window)
            create();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    template <typename T>
    T* control(const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return control<QCheckBox>(name); }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    QScrollBar* bar(const char* name) const { return control<QScrollBar>(name); }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // The one message box shown, or nullptr, a failure, when none or more were shown.
    const FakeDialogs::Shown* onlyShown() const {
        EXPECT_EQ(dialogs.shown.size(), 1u);
        return dialogs.shown.size() == 1 ? &dialogs.shown[0] : nullptr;
    }

    // Opens the settings panel with a click on its handle, as a user would, unless it is open.
    void openPanel() {
        if (window->panelOpen() != 0)
            click(control<QLabel>("lblSetup"));
    }

    // Types any text, one character (or surrogate pair) per key press, as a keyboard layout
    // would deliver it; QTest's own key clicks take ASCII only.
    static void type(QWidget* widget, const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
            const QString character = text.mid(i, length);
            i += length - 1;
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, character, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, character, Qt::NoModifier);
        }
    }

    // A click on the box of a check box, where the user would click.
    void clickBox(QCheckBox* checkBox) {
        QStyleOptionButton option;
        option.initFrom(checkBox);
        const QRect box =
            checkBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, checkBox);
        QTest::mouseClick(checkBox, Qt::LeftButton, {}, box.center());
    }

    // Where a part of a scroll bar (an arrow, the thumb) is drawn.
    static QRect scrollBarPart(QScrollBar* scrollBar, QStyle::SubControl part) {
        QStyleOptionSlider option;
        option.initFrom(scrollBar);
        option.orientation = scrollBar->orientation();
        option.minimum = scrollBar->minimum();
        option.maximum = scrollBar->maximum();
        option.sliderPosition = scrollBar->sliderPosition();
        option.sliderValue = scrollBar->value();
        option.singleStep = scrollBar->singleStep();
        option.pageStep = scrollBar->pageStep();
        option.subControls = QStyle::SC_All;
        return scrollBar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, scrollBar);
    }

    // A click on the lower (value + 1) or upper (value - 1) arrow of a scroll bar.
    void clickArrow(QScrollBar* scrollBar, bool lower) {
        const QRect arrow = scrollBarPart(
            scrollBar, lower ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
        QTest::mouseClick(scrollBar, Qt::LeftButton, {}, arrow.center());
    }

    // Writes orvik.ini into the program folder before the window is made.
    void writeSettings(std::string_view bytes) const { writeBytes(dir.file("orvik.ini"), bytes); }

    TempDir dir;
    std::string programDirectory = dir.path();
    // Where the files live when not beside programDirectory.
    std::optional<settings::FileLocations> files;
    FixedClock clock;
    generation::SecureRandom secure{testKey(42)};
    RecordingRandom random{secure};
    FakeDialogs dialogs;
    window::Dialogs* realDialogs = nullptr;  // in place of the fake, where a test sees the boxes
    std::unique_ptr<window::frmMain> window;
};

}  // namespace orvik::testing
