// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the user's language: as the program starts it from the system's, and made in
// English and in Russian, every text, its boxes and Qt's own texts.
#include <gmock/gmock.h>

#include <QMenu>
#include <QMessageBox>

#include <string>
#include <vector>

#include "orvik/config.h"
#include "platform/files.h"
#include "tests/support/in_language.h"
#include "tests/support/process.h"
#include "tests/window/window_fixture.h"

namespace orvik::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

const std::string kProbe =
    utf8Of(fsPath(platform::joinPath(platform::programDirectory(), ORVIK_LANGUAGE_PROBE_RELATIVE))
               .lexically_normal());

const std::string kSourceUrl = ORVIK_SOURCE_URL;

const std::vector<std::string> kEnglishDesktop = {"LANG=en_US.UTF-8"};

const std::vector<std::string> kRussian = {
    "title: Генератор Orvik-паролей",
    "readout: Стойкость: 24 бита | подбор: | \u2003мгновенно | каждый десятый: | \u2003мгновенно",
    "box: Генератор Orvik-паролей: Очистить журнал паролей? [Да, Нет]",
    "about: О программе: Генератор Orvik-паролей | Версия " ORVIK_VERSION
    " |  | Свободная программа: её можно распространять и изменять на условиях GNU General "
    "Public License версии 3 или любой более поздней (GPL-3.0-or-later). Гарантий нет. |  | " +
        (kSourceUrl.empty() ? "Исходный текст этой версии — архив " ORVIK_SOURCE_ARCHIVE
                              ", опубликованный там же, где программа."
                            : "Исходный текст этой версии: " + kSourceUrl) +
        " |  | Каталог правил сайтов для orvik-gen --site: © " ORVIK_SITE_RULES_COPYRIGHT
        ", лицензия MIT. [OK]",
};
const std::vector<std::string> kEnglish = {
    "title: Orvik Password Generator",
    "readout: Strength: 24 bits | guessing: | \u2003instantly | one in ten: | \u2003instantly",
    "box: Orvik Password Generator: Clear the list of passwords? [No, Yes]",
    "about: About: Orvik Password Generator | Version " ORVIK_VERSION
    " |  | Free software: you can redistribute it and change it under the terms of the GNU "
    "General Public License version 3 or any later version (GPL-3.0-or-later). There is no "
    "warranty. |  | " +
        (kSourceUrl.empty() ? "The source of this version is the archive " ORVIK_SOURCE_ARCHIVE
                              ", published where the program is."
                            : "The source of this version: " + kSourceUrl) +
        " |  | The catalogue of sites' rules for orvik-gen --site: © " ORVIK_SITE_RULES_COPYRIGHT
        ", MIT licence. [OK]",
};

// The program takes its language from the variables the desktop's programs read, on either
// system, and Russian where they name none; on Windows with none set at all, the user's
// interface language, which is Wine's English.
TEST(ProgramLanguage, TheWindowStartsInTheLanguageTheSystemNames) {
    const struct {
        const char* what;
        std::vector<std::string> environment;
        const std::vector<std::string>& lines;
    } starts[] = {
        {"English", {"LANG=en_US.UTF-8"}, kEnglish},
        {"Russian", {"LANG=ru_RU.UTF-8"}, kRussian},
        {"the C locale", {"LANG=C"}, kRussian},
        {"English messages beside a Russian locale",
         {"LANG=ru_RU.UTF-8", "LC_MESSAGES=en_US.UTF-8"},
         kEnglish},
        {"German, which has no catalogue", {"LANG=de_DE.UTF-8"}, kEnglish},
#ifdef _WIN32
        {"no variable: the interface language", {}, kEnglish},
#else
        {"no variable: the C locale", {}, kRussian},
#endif
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        std::vector<std::string> environment = languageVariables(start.environment);
        environment.emplace_back("QT_QPA_PLATFORM=offscreen");
        const Finished run = runProgram(kProbe, {}, {}, environment);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(linesOf(run.out), start.lines);
    }
}

// What the program says on the command line, before any window: its usage, and on Linux that
// it found no display.
TEST(ProgramLanguage, TheWindowsProgramAnswersTheCommandLineInIt) {
    const std::string orvik =
        utf8Of(fsPath(platform::joinPath(platform::programDirectory(), ORVIK_RELATIVE))
                   .lexically_normal());
    const Finished english = runProgram(orvik, {"--help"}, {}, languageVariables(kEnglishDesktop));
    EXPECT_EQ(english.status, 0) << english.err;
    EXPECT_THAT(linesOf(english.out),
                ElementsAre("Usage: orvik",
                            "Opens the window \"Orvik Password Generator\". The window takes no "
                            "options; orvik-gen gives passwords on the command line (orvik-gen "
                            "--help)."));
#ifndef _WIN32
    const Finished nowhere = runProgram(orvik, {}, {}, languageVariables(kEnglishDesktop));
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_THAT(linesOf(nowhere.err),
                ElementsAre("orvik: the window cannot open: no display was found to show it on "
                            "(X11 or Wayland)"));
#endif
}

class WindowLanguage : public WindowTest {
  protected:
    // Every text a control shows or gives a screen reader, with where it stands.
    std::vector<std::pair<std::string, QString>> texts() const {
        std::vector<std::pair<std::string, QString>> found;
        const auto add = [&](const QWidget* widget, const char* what, const QString& text) {
            if (!text.isEmpty())
                found.emplace_back(widget->objectName().toStdString() + " " + what, text);
        };
        add(window.get(), "title", window->windowTitle());
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (const auto* group = qobject_cast<const QGroupBox*>(widget))
                add(widget, "title", group->title());
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                add(widget, "text", label->text());
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                add(widget, "text", button->text());
            add(widget, "tool tip", widget->toolTip());
            add(widget, "accessible name", widget->accessibleName());
            add(widget, "accessible description", widget->accessibleDescription());
        }
        return found;
    }
};

// Made in English, every text of the window is the catalogue's translation of the one it shows
// in Russian, and none is left Russian.
TEST_F(WindowLanguage, EveryTextIsTheCataloguesEnglishOfItsRussian) {
    open();
    openPanel();
    const auto russian = texts();
    window.reset();
    {
        const InWindowLanguage english("en");
        open();
        openPanel();
        const auto shown = texts();
        ASSERT_EQ(shown.size(), russian.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& [where, text] = shown[i];
            SCOPED_TRACE(where + ": " + text.toStdString());
            EXPECT_EQ(where, russian[i].first);
            EXPECT_FALSE(hasCyrillic(text.toStdString()));
            if (where == "lblStrength text")
                continue;  // the figures' words come from orvik-gen's catalogue
            const QString source = russian[i].second;
            const QString translation =
                where.starts_with("lblStrength")
                    ? QCoreApplication::translate("StrengthReadout", source.toUtf8().constData())
                    : QCoreApplication::translate("frmMain", source.toUtf8().constData());
            EXPECT_EQ(text, translation) << source.toStdString();
        }
        EXPECT_EQ(control<QLabel>("lblStrength")->text(),
                  QStringLiteral("Strength: 24 bits\nguessing:\n\u2003instantly\none in ten:\n"
                                 "\u2003instantly"));
        EXPECT_EQ(box("chUR")->text(), QStringLiteral("Allow uppercase"));
    }
    window.reset();
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Генератор Orvik-паролей")) << "Russian again";
}

// The boxes: a question, a rule's message, a warning with the system's reason, the About box.
TEST_F(WindowLanguage, BoxesSpeakIt) {
    const InWindowLanguage english("en");
    // A folder in the journal's place makes the export fail with the system's reason.
    std::filesystem::create_directory(fsPath(dir.file("passwords.txt")));
    open();
    QTest::keyClick(window.get(), Qt::Key_F1);
    click(button("cmdClear"));
    click(button("cmdSaveD"));
    QLineEdit* length = field("txtPasswdLen");
    length->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(length, Qt::Key_A, Qt::ControlModifier);
    type(length, QStringLiteral("x"));
    ASSERT_EQ(dialogs.shown.size(), 4u);
    for (const auto& shown : dialogs.shown) {
        SCOPED_TRACE(shown.text.toStdString());
        EXPECT_FALSE(hasCyrillic(shown.text.toStdString()));
        EXPECT_FALSE(hasCyrillic(shown.title.toStdString()));
    }
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("About"));
    EXPECT_THAT(dialogs.shown[0].text.toStdString(), StartsWith("Orvik Password Generator\r\n"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Clear the list of passwords?"));
    EXPECT_EQ(dialogs.shown[2].title, QStringLiteral("Saving to a file"));
    EXPECT_THAT(dialogs.shown[2].text.toStdString(),
                StartsWith("The list of passwords was not written to the file\r\n"));
#ifndef _WIN32
    EXPECT_THAT(dialogs.shown[2].text.toStdString(),
                ::testing::EndsWith("\r\nA folder, not a file"));
#endif
    EXPECT_EQ(dialogs.shown[3].title, QStringLiteral("Rule"));
    EXPECT_EQ(dialogs.shown[3].text, QStringLiteral("Allowed values are from 1 to 999"));
}

// Qt's own texts, of the standard buttons and a text field's menu, come from Qt's catalogue of
// the same language.
TEST_F(WindowLanguage, QtsOwnTextsFollowIt) {
    const auto buttons = [] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                        QMessageBox::Yes | QMessageBox::No);
        return std::vector<QString>{box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')),
                                    box.button(QMessageBox::No)->text().remove(QLatin1Char('&'))};
    };
    // The actions of the password field's context menu, Copy and Select All among them.
    const auto menu = [this] {
        std::unique_ptr<QMenu> made(field("txtPassword")->createStandardContextMenu());
        QString words;
        for (const QAction* action : made->actions())
            words += action->text();
        return words.toStdString();
    };
    create();
    EXPECT_THAT(buttons(), ElementsAre(QStringLiteral("Да"), QStringLiteral("Нет")));
    EXPECT_TRUE(hasCyrillic(menu()));
    const InWindowLanguage english("en");
    EXPECT_THAT(buttons(), ElementsAre(QStringLiteral("Yes"), QStringLiteral("No")));
    EXPECT_FALSE(hasCyrillic(menu())) << menu();
    EXPECT_THAT(menu(), ::testing::HasSubstr("Copy"));
}

}  // namespace
}  // namespace orvik::testing
