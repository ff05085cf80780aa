// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/window/window_fixture.h"

namespace orvik::testing {
namespace {

class Accessibility : public WindowTest {
  protected:
    QAccessibleInterface* accessible(const char* name) const {
        QAccessibleInterface* interface =
            QAccessible::queryAccessibleInterface(control<QWidget>(name));
        EXPECT_NE(interface, nullptr) << name;
        return interface;
    }
};

struct Expected {
    const char* control;
    QAccessible::Role role;
    const char* name;
};

// What a screen reader announces for every control: a Russian name, distinct from the others,
// and the control's kind.
TEST_F(Accessibility, EveryControlHasARussianNameAndItsRole) {
    const Expected expected[] = {
        {"Frame1", QAccessible::Grouping, "Пароль и список паролей"},
        {"frSetup", QAccessible::Grouping, "Настройки"},
        {"frOrvik", QAccessible::Grouping, "Orvik"},
        {"Frame2", QAccessible::Grouping, "Общие"},
        {"lblSetup", QAccessible::Button, "Показать настройки"},
        {"lstJurnal", QAccessible::List, "Список паролей"},
        {"txtPassword", QAccessible::EditableText, "Текущий пароль"},
        {"cmdSaveD", QAccessible::Button, "Сохранить список в файл"},
        {"cmdClear", QAccessible::Button, "Очистить список"},
        {"cmdSaveB", QAccessible::Button, "Записать список в буфер"},
        {"cmdGenerate", QAccessible::Button, "Генерировать пароль"},
        {"cmdToJurnal", QAccessible::Button, "Записать в список"},
        {"cmdSaveSetup", QAccessible::Button, "Сохранить настройки"},
        {"chOrvik", QAccessible::CheckBox, "Разрешить orvik-пароли"},
        {"txtOrvikR", QAccessible::EditableText, "Радиус"},
        {"vsR", QAccessible::ScrollBar, "Изменить радиус"},
        {"vsG", QAccessible::ScrollBar, "Изменить группу"},
        {"txtOrvikG", QAccessible::EditableText, "Группа"},
        {"txtPasswdLen", QAccessible::EditableText, "Длина пароля"},
        {"chUR", QAccessible::CheckBox, "Разрешить верхний регистр"},
        {"chDig", QAccessible::CheckBox, "Разрешить цифры"},
        {"chSSim", QAccessible::CheckBox, "Разрешить спец. символы"},
    };
    open();
    std::set<QString> names;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.control);
        QAccessibleInterface* interface = accessible(e.control);
        EXPECT_NE(interface, nullptr);
        if (interface == nullptr)
            continue;
        EXPECT_EQ(interface->role(), e.role);
        const QString name = interface->text(QAccessible::Name);
        EXPECT_EQ(name, QString::fromUtf8(e.name));
        EXPECT_TRUE(names.insert(name).second) << "named like another control";
    }
    // Each field is told by the caption beside it.
    for (const auto& [label, field] :
         {std::pair{"Label1", "txtOrvikR"}, std::pair{"Label2", "txtOrvikG"},
          std::pair{"Label3", "txtPasswdLen"}}) {
        EXPECT_EQ(control<QLabel>(label)->buddy(), control<QWidget>(field)) << label;
    }
    EXPECT_FALSE(accessible("lstJurnal")->text(QAccessible::Description).isEmpty());
}

// The handle is a button that says what it will do and does it when pressed; the collapsed
// panel's controls are not reported as showing.
TEST_F(Accessibility, TheHandleSaysWhatItDoesAndTheHiddenPanelIsNotShown) {
    open();
    QAccessibleInterface* handle = accessible("lblSetup");
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->state().focusable);
    for (const char* inside : {"cmdSaveSetup", "chOrvik", "txtPasswdLen", "vsR"})
        EXPECT_TRUE(accessible(inside)->state().invisible) << inside;

    QAccessibleActionInterface* actions = handle->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window->panelOpen(), 0);
    EXPECT_EQ(handle->text(QAccessible::Name), QStringLiteral("Скрыть настройки"));
    for (const char* inside : {"cmdSaveSetup", "chOrvik", "txtPasswdLen", "vsR"})
        EXPECT_FALSE(accessible(inside)->state().invisible) << inside;

    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window->panelOpen(), -1);
    EXPECT_EQ(handle->text(QAccessible::Name), QStringLiteral("Показать настройки"));
}

// WCAG's contrast ratio of two colours, from 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// A desktop theme's palette: everything in the given text and face colours.
QPalette theme(const QColor& text, const QColor& face, const QColor& field) {
    QPalette palette(face);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::ToolTipText, QPalette::PlaceholderText})
        palette.setColor(role, text);
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::ToolTipBase})
        palette.setColor(role, face);
    palette.setColor(QPalette::Base, field);
    palette.setColor(QPalette::AlternateBase, field);
    return palette;
}

struct Theme {
    const char* name;
    QPalette palette;
};

// Whatever the desktop's theme, every text of the window stands out from what it is drawn on:
// captions and check boxes on the face, field and list text on their base, button captions on
// their face, enabled or not.
TEST_F(Accessibility, EveryTextKeepsItsContrastUnderAnyDesktopTheme) {
    const QPalette original = QApplication::palette();
    const Theme themes[] = {
        {"the default", original},
        {"a dark theme", theme(QColor(255, 255, 255), QColor(66, 66, 69), QColor(48, 47, 46))},
        {"a high-contrast theme", theme(QColor(255, 255, 0), QColor(0, 0, 0), QColor(0, 0, 0))},
    };
    struct Pair {
        const char* control;
        QPalette::ColorRole text, background;
    };
    const Pair pairs[] = {
        {"chOrvik", QPalette::WindowText, QPalette::Window},
        {"chDig", QPalette::WindowText, QPalette::Window},
        {"Label3", QPalette::WindowText, QPalette::Window},
        {"Frame2", QPalette::WindowText, QPalette::Window},
        {"lblSetup", QPalette::WindowText, QPalette::Window},
        {"lstJurnal", QPalette::Text, QPalette::Base},
        {"txtPassword", QPalette::Text, QPalette::Base},
        {"txtOrvikR", QPalette::Text, QPalette::Base},
        {"cmdSaveSetup", QPalette::ButtonText, QPalette::Button},
        {"lstJurnal", QPalette::HighlightedText, QPalette::Highlight},
    };
    for (const Theme& t : themes) {
        SCOPED_TRACE(t.name);
        QApplication::setPalette(t.palette);
        window.reset();
        create();
        for (const Pair& p : pairs) {
            SCOPED_TRACE(p.control);
            const QPalette& palette = control<QWidget>(p.control)->palette();
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                EXPECT_GE(
                    contrast(palette.color(group, p.text), palette.color(group, p.background)), 4.5)
                    << "colour group " << group;
            }
        }
    }
    QApplication::setPalette(original);
}

}  // namespace
}  // namespace orvik::testing
