// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/hostile_files.h"
#include "tests/support/links.h"
#include "tests/support/special_files.h"
#include "tests/window/window_fixture.h"

namespace orvik::testing {
namespace {

// Runs the window against real settings files in a temporary folder and checks both directions:
// what start-up puts into the controls and what a save writes to the disk. A test prepares the
// file before the window starts, works the controls after openPanel(), saves, and compares the
// file's bytes or its state. Messages do not block: the fixture's dialogs collect them in
// dialogs.shown, where their number and order tell which step complained. window.reset() followed
// by open() stands for a restart of the program. The folder and the collected messages outlast
// such a restart, so loops that look at them clear them between rounds.
const std::string kDefaultFile =
    "[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n"
    "[GENERAL]\r\nPWDLEN=6\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n";

class SettingsWindow : public WindowTest {
  protected:
    // Holds for tests that leave the fixture's folders alone. Those that set programDirectory or
    // files keep their settings elsewhere and have to build their own paths.
    std::string settingsFile() const { return dir.file("orvik.ini"); }
    std::optional<std::string> settingsBytes() const { return readBytes(settingsFile()); }

    // The panel starts collapsed; the user opens it before touching its controls.
    void save() { click(button("cmdSaveSetup")); }

    // 0 is clear, 1 ticked and 2 greyed, the same numbers that the file stores for the boxes.
    std::int16_t value(const char* name) const { return checkValue(box(name)); }
};

// Both files as links into a private folder, as a user makes them to keep the passwords out of
// the program's folder: the save and the export write there, the links stay, and the next start
// reads the settings through the link. Into a folder that is missing (a vault not mounted)
// both warn, and nothing is written beside the program.
TEST_F(SettingsWindow, LinkedFilesAreWrittenWhereTheyLead) {
    // Two layouts tried in turn: index 0 with links into vault, index 1 with links into unmounted.
    // The targets are relative, so they are followed from the prog folder in which the links lie.
    const LinkLayout layout(
        {{{"orvik.ini", "../vault/orvik.ini"}, {"passwords.txt", "../vault/passwords.txt"}},
         {{"orvik.ini", "../unmounted/orvik.ini"},
          {"passwords.txt", "../unmounted/passwords.txt"}}});
    if (!layout.why().empty())
        GTEST_SKIP() << layout.why();
    for (const bool mounted : {true, false}) {
        SCOPED_TRACE(mounted ? "into the vault" : "into a vault not mounted");
        const std::size_t at = mounted ? 0 : 1;
        const std::string prog = layout.file(at, "prog");
        // Taken before the window starts, to prove afterwards that the save and the export left
        // both names in the program's folder as they were. Replacing a link with an ordinary file
        // would bring the passwords back into that folder.
        const std::string links[] = {stateOf(layout.file(at, "prog/orvik.ini")),
                                     stateOf(layout.file(at, "prog/passwords.txt"))};
        // The old window goes before its file locations are exchanged, so that the next open()
        // builds one that starts with the new ones.
        window.reset();
        dialogs.shown.clear();
        files = settings::besideProgram(prog);
        open();
        openPanel();
        field("txtPasswdLen")->setText(QStringLiteral("12"));
        save();
        field("txtPassword")->setText(QStringLiteral("secret"));
        click(button("cmdToJurnal"));
        click(button("cmdSaveD"));
        EXPECT_EQ(stateOf(layout.file(at, "prog/orvik.ini")), links[0]);
        EXPECT_EQ(stateOf(layout.file(at, "prog/passwords.txt")), links[1]);
        // Lists the folder to show that nothing was added beside the links, such as a temporary
        // file from a save. The names are sorted because a directory is listed in no fixed order.
        std::vector<std::string> beside;
        for (const auto& entry : std::filesystem::directory_iterator(fsPath(prog)))
            beside.push_back(utf8Of(entry.path().filename()));
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, (std::vector<std::string>{"orvik.ini", "passwords.txt"}));
        // The vault's journal of the last run is asked about before it is replaced.
        EXPECT_EQ(dialogs.shown.size(), 2u);
        // Two messages are right in both rounds, for different reasons. With the vault present the
        // save is silent and the export asks, then reports; with the vault missing the save and
        // the export each give one warning.
        if (dialogs.shown.size() != 2u)
            continue;
        if (mounted) {
            EXPECT_EQ(dialogs.shown[0].kind, FakeDialogs::Kind::Question);
            EXPECT_EQ(dialogs.shown[1].kind, FakeDialogs::Kind::Information);
            EXPECT_EQ(readBytes(layout.file(at, "vault/passwords.txt")), "secret\r\n");
            if constexpr (kHasPermissionBits) {
                // The journal holds passwords in plain text, so just its owner may read and write
                // it.
                EXPECT_EQ(modeOf(layout.file(at, "vault/passwords.txt")), 0600u);
            }
            // An unreadable file becomes an empty text here, so the check fails properly instead
            // of reading an empty optional.
            EXPECT_NE(
                readBytes(layout.file(at, "vault/orvik.ini")).value_or("").find("PWDLEN=12\r\n"),
                std::string::npos);
            window.reset();
            open();
            EXPECT_EQ(field("txtPasswdLen")->text(), QStringLiteral("12"));
        } else {
            for (const auto& shown : dialogs.shown)
                EXPECT_EQ(shown.kind, FakeDialogs::Kind::Warning);
        }
    }
}

// One start of the window: the file it finds, and what the controls must show afterwards. The
// numbers for the boxes are 0, 1 or 2, as checkValue() returns them.
struct LoadCase {
    const char* description;
    std::optional<std::string> file;  // nullopt: no settings file
    QString radius, group, length;
    std::int16_t orvik, ur, dig, ssim;
    bool orvikFrame;  // frOrvik enabled
    bool options;     // chDig and chSSim enabled
};

TEST_F(SettingsWindow, StartUpPutsEveryValueIntoItsControl) {
    // 200 letters that run through the alphabet again and again. The kept 126 end with "v" (index
    // 125, and 125 % 26 is 21), so a text that lost its beginning instead of its end would not
    // match.
    const std::string longRadius = [] {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += static_cast<char>('a' + i % 26);
        return text;
    }();
    // settingsWith() takes the keys that differ and fills in the rest as in kDefaultFile; two rows
    // spell out their file because they need keys to be missing. A box accepts 0, 1 and 2, so UR=3
    // or ORVIK=5 leaves it as designed. ORVIK at 1 or 2 keeps the frame enabled and the two
    // options disabled, and 0 turns both round.
    const LoadCase cases[] = {
        {"no file", std::nullopt, "1", "3", "6", 1, 0, 1, 1, true, false},
        {"ORVIK 0 enables the options with their own values",
         settingsWith({{"RADIUS", "7"},
                       {"GROUP", "12"},
                       {"ORVIK", "0"},
                       {"PWDLEN", "9"},
                       {"UR", "1"},
                       {"DIG", "0"}}),
         "7", "12", "9", 0, 1, 0, 1, false, true},
        {"ORVIK 0 with both options clear",
         settingsWith({{"ORVIK", "0"}, {"DIG", "0"}, {"SSIM", "0"}}), "1", "3", "6", 0, 0, 0, 0,
         false, true},
        {"ORVIK 1 keeps the design-time states",
         settingsWith({{"RADIUS", "7"}, {"DIG", "0"}, {"SSIM", "0"}}), "7", "3", "6", 1, 0, 0, 0,
         true, false},
        {"ORVIK 2 greys the box", settingsWith({{"ORVIK", "2"}, {"UR", "1"}, {"SSIM", "0"}}), "1",
         "3", "6", 2, 1, 1, 0, true, false},
        {"a missing key, 5, abc and -1 keep the design-time values",
         "[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=5\r\n"
         "[GENERAL]\r\nPWDLEN=6\r\nDIG=abc\r\nSSIM=-1\r\n",
         "1", "3", "6", 1, 0, 1, 1, true, false},
        {"empty and out-of-range values keep the design-time ones",
         settingsWith({{"ORVIK", ""}, {"UR", "3"}, {"DIG", ""}, {"SSIM", "-2"}}), "1", "3", "6", 1,
         0, 1, 1, true, false},
        {"a long radius is cut to 126 characters", settingsWith({{"RADIUS", longRadius}}),
         QString::fromStdString(longRadius.substr(0, 126)), "3", "6", 1, 0, 1, 1, true, false},
        {"a four-digit length is cut to three", settingsWith({{"PWDLEN", "1234"}}), "1", "3", "123",
         1, 0, 1, 1, true, false},
        // A number key the file lacks reads as the empty text, as the window reads every key:
        // the radius and group fields stay empty, the length rule makes the empty length 1.
        {"number keys the file lacks read as empty texts",
         "[ORVIK]\r\nORVIK=1\r\n[GENERAL]\r\nUR=1\r\n", "", "", "1", 1, 1, 1, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        window.reset();
        dialogs.shown.clear();
        std::filesystem::remove(settingsFile());
        // Without a file in the row the folder stays empty, which is how a first start looks.
        if (c.file)
            writeSettings(*c.file);
        open();
        EXPECT_EQ(field("txtOrvikR")->text(), c.radius);
        EXPECT_EQ(field("txtOrvikG")->text(), c.group);
        EXPECT_EQ(field("txtPasswdLen")->text(), c.length);
        EXPECT_EQ(value("chOrvik"), c.orvik);
        EXPECT_EQ(value("chUR"), c.ur);
        EXPECT_EQ(value("chDig"), c.dig);
        EXPECT_EQ(value("chSSim"), c.ssim);
        EXPECT_EQ(control<QGroupBox>("frOrvik")->isEnabled(), c.orvikFrame);
        EXPECT_EQ(box("chDig")->isEnabled(), c.options);
        EXPECT_EQ(box("chSSim")->isEnabled(), c.options);
        EXPECT_TRUE(box("chUR")->isEnabled());
        // The texts arrive without moving the bars.
        EXPECT_EQ(bar("vsR")->value(), 1);
        // The bar keeps its 3 even where the field beside it shows 12 from the file, so after
        // loading the two can differ.
        EXPECT_EQ(bar("vsG")->value(), 3);
        // Values that were refused, cut or missing are handled silently in these rows. A length
        // that is not a number does bring a message and has its own test below.
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST_F(SettingsWindow, StartUpFillsTheControlsInTheFileOrderBeforeShowing) {
    // The seven values all differ from the design-time ones. Setting a control to what it already
    // shows sends no change signal, and its name would then be missing from the recorded order.
    writeSettings(settingsWith({{"RADIUS", "4"},
                                {"GROUP", "5"},
                                {"ORVIK", "0"},
                                {"PWDLEN", "12"},
                                {"UR", "1"},
                                {"DIG", "0"},
                                {"SSIM", "0"}}));
    // Builds the window without filling it yet, so that the handlers below are connected in time
    // to see the values arrive during open().
    create();
    std::vector<std::string> order;
    auto record = [&order, this](const char* name) {
        EXPECT_FALSE(window->isVisible()) << name;
        // Each control has reacted before the next is set: the cleared switch has already
        // disabled its frame when the next box changes.
        if (std::string_view(name) == "chUR") {
            EXPECT_FALSE(control<QGroupBox>("frOrvik")->isEnabled());
        }
        // Keeps the first change of a control. Further changes, such as a field corrected by its
        // own rule, would otherwise appear as extra steps.
        if (std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
    };
    for (const char* name : {"chOrvik", "chUR", "chDig", "chSSim"}) {
        QObject::connect(box(name), &QCheckBox::stateChanged, [record, name] { record(name); });
    }
    for (const char* name : {"txtPasswdLen", "txtOrvikR", "txtOrvikG"}) {
        QObject::connect(field(name), &QLineEdit::textChanged, [record, name] { record(name); });
    }
    open();
    // The boxes are filled before the text fields, so this is not the order of the lines in
    // kDefaultFile, where RADIUS and GROUP come first.
    EXPECT_EQ(order, (std::vector<std::string>{"chOrvik", "chUR", "chDig", "chSSim", "txtPasswdLen",
                                               "txtOrvikR", "txtOrvikG"}));
}

TEST_F(SettingsWindow, ALengthThatIsNoNumberIsReportedAtStartUpAndBecomesSix) {
    writeSettings(settingsWith({{"RADIUS", "9"}, {"PWDLEN", "abc"}}));
    // The file was read whole before the controls react: what happens meanwhile cannot change it.
    dialogs.whileShown = [this] { std::filesystem::remove(fsPath(settingsFile())); };
    open();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, FakeDialogs::Kind::Information);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Допустимые значения от 1 до 999"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Правило"));
    // The message needs a window behind it: start-up has to show the window before it reports the
    // length.
    EXPECT_TRUE(dialogs.shown[0].parentVisible);
    EXPECT_EQ(field("txtPasswdLen")->text(), QStringLiteral("6"));
    // The keys after the length are still read.
    EXPECT_EQ(field("txtOrvikR")->text(), QStringLiteral("9"));
    EXPECT_TRUE(window->isVisible());
}

// A settings file that is there but cannot be read, or something else in its place: the user
// hears of it, the window starts from its design-time values, and a save does not replace what
// it could not read. Nothing blocks and the window lives on.
TEST_F(SettingsWindow, AnUnreadableSettingsFileWarnsAndIsNotReplaced) {
    struct Round {
        const char* name;
        // The locked file is not one of the hostile cases, so the empty value lets it run through
        // the same loop and the same checks.
        std::optional<Hostile> kind;  // none: a file that cannot be opened
    };
    std::vector<Round> rounds = {{"a file that cannot be opened", std::nullopt}};
    for (const HostileCase& row : hostileCases())
        if (row.kind != Hostile::AtLimit && row.kind != Hostile::DanglingLink)
            rounds.push_back({row.name, row.kind});
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        window.reset();
        dialogs.shown.clear();
        // remove_all() because the last round may have left something other than a plain file
        // under this name.
        std::filesystem::remove_all(fsPath(settingsFile()));
        // Declared outside the branch so that the file stays unreadable through start-up and save,
        // and is released when the round ends, before the next one clears the name.
        std::unique_ptr<UnreadableFile> locked;
        if (round.kind)
            makeHostile(*round.kind, settingsFile(), settings::kSettingsSizeLimit, kDefaultFile);
        else
            locked = std::make_unique<UnreadableFile>(settingsFile());
        // The locked file gets no state here; its intact() answers the same question after the
        // save.
        const std::string before = round.kind ? stateOf(settingsFile()) : std::string();
        open();
        EXPECT_EQ(window->settingsPath(), QString::fromStdString(settingsFile()));
        EXPECT_EQ(field("txtOrvikR")->text(), QStringLiteral("1"));
        EXPECT_EQ(field("txtOrvikG")->text(), QStringLiteral("3"));
        EXPECT_EQ(field("txtPasswdLen")->text(), QStringLiteral("6"));
        EXPECT_EQ(value("chOrvik"), 1);
        EXPECT_EQ(dialogs.shown.size(), 1u);
        if (dialogs.shown.size() != 1)
            continue;
        EXPECT_EQ(dialogs.shown[0].kind, FakeDialogs::Kind::Warning);
        const QString lead = QStringLiteral("Настройки не прочитаны из файла\r\n") +
                             QString::fromStdString(settingsFile()) + QStringLiteral("\r\n");
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(lead)) << dialogs.shown[0].text.toStdString();
        const QString reason = dialogs.shown[0].text.mid(lead.size());
        EXPECT_FALSE(reason.trimmed().isEmpty());
        // An empty kind equals none of the enumerators, so the locked file passes by both special
        // checks. For a file over the limit the message must give the size found, one byte more
        // than the limit.
        if (round.kind == Hostile::OverLimit) {
            EXPECT_TRUE(reason.contains(QString::number(settings::kSettingsSizeLimit + 1)))
                << reason.toStdString();
        }
        if (round.kind == Hostile::Pipe || round.kind == Hostile::DeviceLink) {
            EXPECT_EQ(reason, QString::fromStdString(std::string(platform::kNotRegularFile)));
        }
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Генератор Orvik-паролей"));

        openPanel();
        save();
        // The second message comes from the save. The values in the window are then just the
        // design-time ones, and writing them would destroy settings the user may still be able to
        // rescue.
        EXPECT_EQ(dialogs.shown.size(), 2u);
        EXPECT_TRUE(dialogs.shown.size() == 2 && dialogs.shown[1].text.startsWith(QStringLiteral(
                                                     "Настройки не записаны в файл")));
        if (round.kind) {
            EXPECT_EQ(stateOf(settingsFile()), before);
        } else {
            EXPECT_TRUE(locked->intact());
        }
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(SettingsWindow, AGreyedOrvikBoxGeneratesNeighbourhoodPasswords) {
    writeSettings(settingsWith({{"ORVIK", "2"}, {"PWDLEN", "60"}, {"UR", "1"}}));
    open();
    EXPECT_EQ(value("chOrvik"), 2);
    click(button("cmdGenerate"));
    // Forty symbols, four rows of ten as they lie on a keyboard. The letters are in lower case,
    // and since UR=1 permits capitals each symbol is also tried in lower case.
    const QString grid = QStringLiteral("1234567890qwertyuiopasdfghjkl=zxcvbnm-+?");
    const QString password = field("txtPassword")->text();
    EXPECT_EQ(password.size(), 60);
    for (const QChar symbol : password) {
        EXPECT_TRUE(grid.contains(symbol) || grid.contains(symbol.toLower()))
            << QString(symbol).toStdString();
    }
    // The character-set build reseeds at most once; the neighbourhood build before every step.
    EXPECT_GT(std::count(random.events.begin(), random.events.end(), 'R'), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The settings file is in the system's narrow encoding: UTF-8 on Linux, the ANSI code page on
// Windows. The texts are the first of each pair that encoding holds: Cyrillic in UTF-8 and the
// Cyrillic code page, else Latin letters of the Western code pages.
QString textTheSystemHolds(const QString& cyrillic, const QString& latin) {
    // A letter that the encoding lacks is replaced on the way out, so the text does not survive
    // the trip there and back and the Latin one is taken.
    return QString::fromLocal8Bit(cyrillic.toLocal8Bit()) == cyrillic ? cyrillic : latin;
}

TEST_F(SettingsWindow, TextsBeyondAsciiArriveAsLettersAndAreSavedInTheSystemsEncoding) {
    const QString radius = textTheSystemHolds(QStringLiteral("Привет"), QStringLiteral("Grüße"));
    const QString group = textTheSystemHolds(QStringLiteral("Группа"), QStringLiteral("Straße"));
    const std::string file = settingsWith({{"RADIUS", radius.toLocal8Bit().toStdString()},
                                           {"GROUP", group.toLocal8Bit().toStdString()}});
    // Makes sure that the letters reached the file. The Latin pair in a one-byte code page adds
    // the least, 5 + 6 = 11 bytes, which is still more than 10; the Cyrillic pair in UTF-8 adds
    // 24.
    ASSERT_GT(file.size(), settingsWith({{"RADIUS", ""}, {"GROUP", ""}}).size() + 10);
    writeSettings(file);
    open();
    EXPECT_EQ(field("txtOrvikR")->text(), radius);
    EXPECT_EQ(field("txtOrvikG")->text(), group);
    openPanel();
    save();
    // Loading and saving must give back the same bytes. A text decoded with one encoding and
    // written with another would already differ here.
    EXPECT_EQ(settingsBytes(), file);
    EXPECT_TRUE(dialogs.shown.empty());
}

#ifndef _WIN32
TEST_F(SettingsWindow, OnLinuxTheSettingsFileIsUtf8) {
    // Written as bytes, so the test does not depend on how the source file is encoded: six bytes
    // have to arrive as three letters.
    writeSettings(settingsWith({{"RADIUS", "\xD0\x9F\xD1\x80\xD0\xB8"}, {"GROUP", "1"}}));
    open();
    EXPECT_EQ(field("txtOrvikR")->text(), QStringLiteral("При"));
}
#endif

TEST_F(SettingsWindow, SavingTheDesignTimeValuesWritesNineLinesAndAgainTheSame) {
    open();
    openPanel();
    save();
    EXPECT_EQ(settingsBytes(), kDefaultFile);
    // The first save creates the file and the second meets an existing one. Both must end with the
    // same nine lines, so saving adds nothing to what is already there.
    save();
    EXPECT_EQ(settingsBytes(), kDefaultFile);
    // A save may leave no helper file behind in the folder.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"orvik.ini"});
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SettingsWindow, SaveWritesWhatTheUserSetAndTheNextStartShowsIt) {
    open();
    openPanel();
    clickBox(box("chUR"));
    // The arrows come before chOrvik is cleared below, since the bars lie in frOrvik and are
    // disabled with it. One click on each raises the radius from 1 to 2 and the group from 3 to 4.
    clickArrow(bar("vsR"), true);
    clickArrow(bar("vsG"), true);
    QLineEdit* length = field("txtPasswdLen");
    click(length);
    // Selects the old text so that typing replaces it; otherwise the 12 would be added to the 6
    // already there.
    QTest::keyClick(length, Qt::Key_A, Qt::ControlModifier);
    type(length, QStringLiteral("12"));
    ASSERT_EQ(length->text(), QStringLiteral("12"));
    clickBox(box("chOrvik"));
    // Works only after chOrvik has been cleared, because chDig is disabled until then and would
    // ignore the click.
    clickBox(box("chDig"));
    save();
    EXPECT_EQ(settingsBytes(), settingsWith({{"RADIUS", "2"},
                                             {"GROUP", "4"},
                                             {"ORVIK", "0"},
                                             {"PWDLEN", "12"},
                                             {"UR", "1"},
                                             {"DIG", "0"}}));
    EXPECT_TRUE(dialogs.shown.empty());

    window.reset();
    open();
    EXPECT_EQ(field("txtOrvikR")->text(), QStringLiteral("2"));
    EXPECT_EQ(field("txtOrvikG")->text(), QStringLiteral("4"));
    EXPECT_EQ(field("txtPasswdLen")->text(), QStringLiteral("12"));
    EXPECT_EQ(value("chOrvik"), 0);
    EXPECT_EQ(value("chUR"), 1);
    EXPECT_EQ(value("chDig"), 0);
    EXPECT_EQ(value("chSSim"), 1);
    EXPECT_FALSE(control<QGroupBox>("frOrvik")->isEnabled());
    EXPECT_TRUE(box("chDig")->isEnabled());
}

// A portable copy kept where a Russian user keeps it, say C:\Пароли\Генератор.
TEST_F(SettingsWindow, AProgramFolderWithACyrillicNameHoldsTheSettingsAndTheJournal) {
    // Has to be set before open(), when the window looks for its files. The path is UTF-8 in this
    // program, so it is turned into a file system path with fsPath() and not handed over as a
    // plain string.
    programDirectory = platform::joinPath(dir.file("Пароли"), "Генератор");
    std::filesystem::create_directories(fsPath(programDirectory));
    const std::string settings = platform::joinPath(programDirectory, "orvik.ini");
    writeBytes(settings, settingsWith({{"PWDLEN", "9"}}));
    open();
    EXPECT_EQ(window->settingsPath(), QString::fromStdString(settings));
    EXPECT_EQ(field("txtPasswdLen")->text(), QStringLiteral("9"));
    openPanel();
    clickBox(box("chUR"));
    save();
    EXPECT_EQ(readBytes(settings), settingsWith({{"PWDLEN", "9"}, {"UR", "1"}}));

    click(button("cmdGenerate"));
    const QString password = field("txtPassword")->text();
    ASSERT_EQ(password.size(), 9);
    click(button("cmdToJurnal"));
    click(button("cmdSaveD"));
    const std::string journal = platform::joinPath(programDirectory, "passwords.txt");
    // The list is written with CRLF after each entry, on Linux as well.
    EXPECT_EQ(readBytes(journal), password.toStdString() + "\r\n");
    // One message is enough here: there is no earlier journal in the folder, so the export does
    // not ask before writing.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.endsWith(QString::fromStdString(journal)));
}

// A program in a folder the user cannot write, as settings::locateFiles places its files: the
// administrator's settings beside it are read until the user has saved their own.
TEST_F(SettingsWindow, InTheUsersOwnFoldersTheSaveAndTheExportMakeTheirFolders) {
    const std::string defaults = dir.file("orvik.ini");
    writeBytes(defaults, settingsWith({{"PWDLEN", "12"}}));
    const std::string config = platform::joinPath(dir.file("config"), "orvik");
    const std::string data = platform::joinPath(dir.file("data"), "orvik");
    // Settings are read from the first path and written to the second, and the third is the
    // journal. The folders config and data do not exist yet, so the save and the export have to
    // create them.
    files = settings::FileLocations{defaults, platform::joinPath(config, "orvik.ini"),
                                    platform::joinPath(data, "passwords.txt"), true};
    open();
    EXPECT_EQ(field("txtPasswdLen")->text(), QStringLiteral("12"));
    // The path the window reports is the one a save will use, although the values on display came
    // from the administrator's file.
    EXPECT_EQ(window->settingsPath(), QString::fromStdString(files->settingsWrite));
    openPanel();
    clickBox(box("chUR"));
    save();
    EXPECT_EQ(readBytes(files->settingsWrite), settingsWith({{"PWDLEN", "12"}, {"UR", "1"}}));
    // The shared defaults stay as they were, so other users of the same program still start from
    // them.
    EXPECT_EQ(readBytes(defaults), settingsWith({{"PWDLEN", "12"}}));

    click(button("cmdGenerate"));
    click(button("cmdToJurnal"));
    click(button("cmdSaveD"));
    ASSERT_TRUE(readBytes(files->journal));
    // Twelve symbols, as the administrator's length demands, and the two bytes of the line end.
    EXPECT_EQ(readBytes(files->journal)->size(), 12u + 2u);
    if constexpr (kHasPermissionBits) {
        // The new folder is closed to other users as well, not just the journal inside it.
        EXPECT_EQ(modeOf(data), 0700u);
        EXPECT_EQ(modeOf(files->journal), 0600u);
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, FakeDialogs::Kind::Information);
}

// A settings or journal file its owner made read-only is left as it is, with the usual warning.
TEST_F(SettingsWindow, AReadOnlyFileIsNotReplaced) {
    const std::string settings = settingsWith({{"PWDLEN", "9"}});
    writeSettings(settings);
    writeBytes(dir.file("passwords.txt"), "old\r\n");
    // The write bits of the owner, the group and the others are removed together, as one left
    // standing could still make the file count as writable.
    const auto writable = std::filesystem::perms::owner_write |
                          std::filesystem::perms::group_write |
                          std::filesystem::perms::others_write;
    for (const char* name : {"orvik.ini", "passwords.txt"}) {
        std::filesystem::permissions(fsPath(dir.file(name)), writable,
                                     std::filesystem::perm_options::remove);
    }
    open();
    EXPECT_EQ(field("txtPasswdLen")->text(), QStringLiteral("9"));
    openPanel();
    clickBox(box("chUR"));
    save();
    // No password was generated, so the design-time text of the field goes into the list; the
    // export merely needs something to write.
    click(button("cmdToJurnal"));
    click(button("cmdSaveD"));
    // The journal of the last run is asked about first; yes, and its write is refused.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Настройки не записаны в файл")));
    EXPECT_EQ(dialogs.shown[1].kind, FakeDialogs::Kind::Question);
    EXPECT_TRUE(
        dialogs.shown[2].text.startsWith(QStringLiteral("Список паролей не записан в файл")));
    // Messages 0 and 2 are the refused save and the refused export. Between them stands the
    // question, which the fixture answers with yes.
    for (const std::size_t warned : {0u, 2u})
        EXPECT_EQ(dialogs.shown[warned].kind, FakeDialogs::Kind::Warning);
    EXPECT_EQ(readBytes(settingsFile()), settings);
    EXPECT_EQ(readBytes(dir.file("passwords.txt")), "old\r\n");
    // The refused writes may not leave a half-made copy beside the files either.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"orvik.ini", "passwords.txt"}));
    for (const char* name : {"orvik.ini", "passwords.txt"}) {
        // Gives the files back their write permission so that the temporary folder can be removed;
        // Windows does not delete a read-only file.
        std::filesystem::permissions(fsPath(dir.file(name)), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
}

// An environment variable of this process set for one test, then put back as it was.
class ScopedVariable {
  public:
    // The old value is taken in the initialisers, before the body overwrites it. Whether the
    // variable existed is kept apart, because qgetenv() returns an empty text both for an unset
    // variable and for an empty one.
    ScopedVariable(const char* name, const char* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // A copy would put the old value back a second time, perhaps in the middle of another test.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    // Just the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Under the C locale the system's own words are English; the warning says why in Russian all
// the same.
TEST_F(SettingsWindow, AFailedSaveSaysWhyInRussianUnderTheCLocale) {
    const ScopedVariable locale("LC_ALL", "C");
    writeSettings(kDefaultFile);
    const auto writable = std::filesystem::perms::owner_write |
                          std::filesystem::perms::group_write |
                          std::filesystem::perms::others_write;
    std::filesystem::permissions(fsPath(settingsFile()), writable,
                                 std::filesystem::perm_options::remove);
    open();
    openPanel();
    save();
    // Restored before the first ASSERT, so that a failure there cannot leave a read-only file
    // behind.
    std::filesystem::permissions(fsPath(settingsFile()), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The whole text is compared, including the reason in the last line. Words taken from the
    // system would be English under this locale and would fail here.
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Настройки не записаны в файл\r\n") + window->settingsPath() +
                  QStringLiteral("\r\nНет прав на доступ к файлу или папке"));
    EXPECT_EQ(settingsBytes(), kDefaultFile);
}

TEST_F(SettingsWindow, ALoadedFileIsSavedBackWithTheSameValues) {
    // The second file holds the values at the edge: a length of 999, the largest the rule allows,
    // and ORVIK=2, which must stay 2 and not be saved as an ordinary tick.
    const std::string files[] = {
        settingsWith({{"RADIUS", "7"},
                      {"GROUP", "12"},
                      {"ORVIK", "0"},
                      {"PWDLEN", "25"},
                      {"UR", "1"},
                      {"DIG", "0"}}),
        settingsWith({{"RADIUS", "200"},
                      {"GROUP", "9"},
                      {"ORVIK", "2"},
                      {"PWDLEN", "999"},
                      {"DIG", "0"},
                      {"SSIM", "0"}}),
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        window.reset();
        writeSettings(file);
        open();
        openPanel();
        save();
        EXPECT_EQ(settingsBytes(), file);
    }
    // The messages are not cleared between the two files, so this covers both rounds.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SettingsWindow, SaveRewritesItsSectionsAndKeepsForeignOnesInPlace) {
    // Has foreign content of two kinds: a section of its own between the two known ones, and an
    // extra key inside [GENERAL].
    writeSettings(
        "[ORVIK]\r\nRADIUS=5\r\nGROUP=3\r\nORVIK=1\r\n"
        "[MINE]\r\nkeep = this\r\n; and this\r\n"
        "[GENERAL]\r\nPWDLEN=6\r\nEXTRA=1\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n");
    open();
    openPanel();
    save();
    // [MINE] stays between the others with its spaces and its comment line, while EXTRA is gone,
    // because a known section is written anew with just its own keys.
    EXPECT_EQ(settingsBytes(),
              "[ORVIK]\r\nRADIUS=5\r\nGROUP=3\r\nORVIK=1\r\n"
              "[MINE]\r\nkeep = this\r\n; and this\r\n"
              "[GENERAL]\r\nPWDLEN=6\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n");
}

TEST_F(SettingsWindow, AnEmptyFieldIsSavedAsOneSpaceAndComesBackEmpty) {
    writeSettings(settingsWith({{"RADIUS", ""}}));
    open();
    ASSERT_EQ(field("txtOrvikR")->text(), QString());
    openPanel();
    save();
    // An empty value is stored as one space after the equals sign. The start below has to drop
    // that space again, or an empty field would turn into a blank one after each save.
    EXPECT_EQ(settingsBytes(), settingsWith({{"RADIUS", " "}}));
    window.reset();
    open();
    EXPECT_EQ(field("txtOrvikR")->text(), QString());
}

}  // namespace
}  // namespace orvik::testing
