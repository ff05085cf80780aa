// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/builders/key_grid.h"
#include "generation/random/draws.h"
#include "generation/random/random.h"
#include "generation/recipe/recipe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "settings/locations.h"
#include "settings/settings_file.h"
#include "window/form_profile.h"
#include "window/outer_width.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace orvik::window {

class ClickableLabel;
class JournalList;
class Dialogs;

// What the window takes from outside: the generator and its clock, the message boxes, and where
// the settings and journal files live (settings::locateFiles). A generator that cannot start
// throws std::runtime_error at its first draw, saying why; the window shows that and goes on.
struct FormServices {
    generation::RandomSource& random;
    const platform::Clock& clock;
    Dialogs& dialogs;
    settings::FileLocations files;  // UTF-8 paths
};

// The one window. Its controls hold the settings; every handler reads them, calls the core
// and writes the results back. The load handler runs once, just before the window first shows.
class frmMain final : public QWidget {
    Q_OBJECT
  public:
    explicit frmMain(FormServices services, QWidget* parent = nullptr);
    ~frmMain() override;

    void setVisible(bool visible) override;

    // Form state, for those who check it.
    const QString& password() const { return mPassword; }
    const QString& settingsPath() const { return mSettingsPath; }
    const QString& journalPath() const { return mJournalPath; }
    std::int16_t panelOpen() const { return mPanelOpen; }

    // The window's title in the language in use, for a box that stands alone when the window
    // could not be made.
    static QString title();

    // The entry of the window's system menu (Windows) that shows "О программе", its access
    // letter marked: none of the system's own entries takes «О».
    //: The window's system menu's own entries take R, M, S, n, x and C in English
    static constexpr std::string_view kAboutEntry = QT_TRANSLATE_NOOP("frmMain", "&О программе…");

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void createControls();
    void placeControls();
    void setDesignTimeValues();
    void chainTabOrder();
    void setAccessibleTexts();
    void connectHandlers();

    // Handlers, named after their events.
    void Form_Load();
    void lblSetup_Click();
    void chOrvik_Click();
    void cmdGenerate_Click();
    void cmdToJurnal_Click();
    void cmdClear_Click();
    void cmdSaveB_Click();
    void cmdSaveD_Click();
    void cmdSaveSetup_Click();
    void txtPasswdLen_Change();
    void txtPasswdLen_LostFocus();
    void vsR_Change();
    void vsG_Change();

    // Methods of the window.
    void SimplyGenerator();
    // The recipe of the settings fields as they are; a message names a field that does not
    // convert, and then there is none.
    std::optional<generation::Recipe> fieldsRecipe();
    void generate(const generation::Recipe& recipe);
    platform::WriteResult SaveToFile(const std::string& str, const QString& FileName);

    void settingsLoad();
    ProfileControls profileControls() const;
    void setPanelFonts();
    std::string decimalSeparator() const;
    void showFieldError(generation::Field field);
    void showStrength();
    // "О программе": the program's name, version, licence and, when the build has one, where
    // its source is.
    void showAbout();
    // Shows the box at once, or once the window first shows when it is not yet visible, so that
    // the box stands over the window rather than alone on the screen.
    void showOverWindow(std::function<void()> box);
    // Shows `text` in the password field; what the field showed is zeroed unless something
    // else holds it.
    void setPasswordText(const QString& text);

    // The controls, under their own names.
    QGroupBox* Frame1 = nullptr;
    QGroupBox* frSetup = nullptr;
    ClickableLabel* lblSetup = nullptr;
    JournalList* lstJurnal = nullptr;
    QPushButton* cmdSaveD = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdSaveB = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdToJurnal = nullptr;
    QPushButton* cmdSaveSetup = nullptr;
    QCheckBox* chOrvik = nullptr;
    QGroupBox* frOrvik = nullptr;
    QLineEdit* txtOrvikR = nullptr;
    QLabel* Label1 = nullptr;
    QScrollBar* vsR = nullptr;
    QScrollBar* vsG = nullptr;
    QLineEdit* txtOrvikG = nullptr;
    QLabel* Label2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtPasswdLen = nullptr;
    QCheckBox* chUR = nullptr;
    QCheckBox* chDig = nullptr;
    QCheckBox* chSSim = nullptr;
    QLabel* lblStrength = nullptr;  // the strength readout

    // Form state.
    std::uint8_t mRadius = 0;
    std::int16_t mGroup = 0;
    std::int16_t mPasswordLength = 0;
    QString mSettingsPath;
    QString mJournalPath;
    QString mPassword;
    // The opposite of its name, as the toggle keeps it: -1 while the panel is collapsed, 0
    // while it is open; the toggle reads it before it flips it.
    std::int16_t mPanelOpen = 0;
    generation::KeyGrid mKeyGrid;

    Dialogs& dialogs_;
    settings::FileLocations files_;
    generation::Draws draws_;
    bool loaded_ = false;
    bool strengthShown_ = false;  // the panel is open, and the readout follows the fields
    std::vector<std::function<void()>> untilShown_;  // message boxes the load had to show
    std::vector<QWidget*> tabChain_;  // the focusable controls in the described tab order
    OuterWidth outerWidth_{*this};
    bool systemMenuEntry_ = false;  // "О программе…" is in the system menu
    // This run has written the journal file, which then holds nothing but its own passwords.
    bool journalWritten_ = false;
};

}  // namespace orvik::window
