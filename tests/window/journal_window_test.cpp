// SPDX-License-Identifier: GPL-3.0-or-later
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/hostile_files.h"
#include "tests/support/process.h"
#include "tests/window/window_fixture.h"

namespace orvik::testing {
namespace {

// Drives the password journal through the window: entries go from the password field into a list,
// and from there to the clipboard or to a file, or are cleared after a question. Tests type, paste
// and click as a user would, then compare the list, the clipboard, the file's bytes and the
// recorded dialogs. One table of exports serves both the clipboard and the file test, so the two
// outputs are held to the same entries. Loops over cases reset the window for an empty journal,
// but the folder, the clipboard and the dialog record outlive it and are reset by hand where a
// check depends on them.
const QString kTitle = QStringLiteral("Генератор Orvik-паролей");
const QString kFileTitle = QStringLiteral("Запись в файл");

// Adds journal helpers to the window fixture. They look controls up by name at each call, so they
// keep working after a test resets the window and opens another.
class JournalWindow : public WindowTest {
  protected:
    QListWidget* journal() const { return control<QListWidget>("lstJurnal"); }

    QStringList entries() const {
        QStringList texts;
        for (int i = 0; i < journal()->count(); ++i)
            texts << journal()->item(i)->text();
        return texts;
    }

    // Clears the password field and types the text with real keys.
    void enter(const QString& text) {
        QLineEdit* password = field("txtPassword");
        click(password);
        // Select all and delete also cover the empty text: nothing is typed then, and the field is
        // left empty.
        QTest::keyClick(password, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(password, Qt::Key_Delete);
        type(password, text);
        // A fatal assertion needs a function that returns void, and it leaves only this function,
        // not the calling test.
        ASSERT_EQ(password->text(), text);
    }

    // Goes through the field and the button, so every rule for adding applies; after a successful
    // add the field is empty again.
    void add(const QString& text) {
        enter(text);
        click(button("cmdToJurnal"));
    }

    std::string journalFile() const { return dir.file("passwords.txt"); }
    // The optional keeps a missing file apart from an empty one, which is what an empty journal
    // exports.
    std::optional<std::string> journalBytes() const { return readBytes(journalFile()); }

    // The clipboard owns this object and may replace it when its contents change, so tests ask for
    // it again after each copy instead of keeping the pointer.
    static const QMimeData* clipboard() { return QApplication::clipboard()->mimeData(); }
};

TEST_F(JournalWindow, AddingAppendsThePasswordAndEmptiesTheField) {
    open();
    add(QStringLiteral("abc"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("abc")});
    EXPECT_EQ(field("txtPassword")->text(), QString());
    // Blanks are a password like any other, and the same one may stand twice.
    add(QStringLiteral("   "));
    add(QStringLiteral("abc"));
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("abc"), QStringLiteral("   "), QStringLiteral("abc")}));
    EXPECT_EQ(field("txtPassword")->text(), QString());
    EXPECT_TRUE(dialogs.shown.empty());
}

// The password field is one line, as a Windows edit box is: text with line breaks keeps what
// comes before its first break, however it arrives, and the field keeps what stood after the
// caret. Every mandatory break counts: CR, LF, CR LF, and the rarer ones an editor may copy.
TEST_F(JournalWindow, TextWithLineBreaksKeepsItsFirstLineHoweverItArrives) {
    open();
    QLineEdit* password = field("txtPassword");
    using Put = std::function<void(const QString&)>;
    // Each way puts the same text in at the caret by a different route into the line edit, so a
    // rule applied to pasting alone would fail the later rows.
    const struct {
        const char* name;
        Put put;
    } ways[] = {
        {"pasted with the keys",
         [&](const QString& text) {
             QApplication::clipboard()->setText(text);
             QTest::keyClick(password, Qt::Key_V, Qt::ControlModifier);
         }},
        {"pasted from the menu",
         [&](const QString& text) {
             QApplication::clipboard()->setText(text);
             password->paste();
         }},
        {"dropped",
         [&](const QString& text) {
             QMimeData data;
             data.setText(text);
             // Where the caret stands: the text goes in there.
             const QPointF at(password->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
             // A drop is preceded by a drag entering the widget, as in a real drag, which gives
             // the field its chance to accept the data.
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(password, &enter);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(password, &drop);
         }},
        {"from an input method",
         [&](const QString& text) {
             QInputMethodEvent event;
             // A commit string is finished text, so it goes into the field at once, with no
             // composition left open.
             event.setCommitString(text);
             QApplication::sendEvent(password, &event);
         }},
        {"as one key's text",
         [&](const QString& text) {
             // The whole text, breaks included, travels as the text of one key event; the key code
             // itself says nothing about it.
             QTest::sendKeyEvent(QTest::Click, password, Qt::Key_unknown, text, Qt::NoModifier);
         }},
    };
    const QString breaks[] = {QStringLiteral("\r\n"),   QStringLiteral("\n"),
                              QStringLiteral("\r"),     QStringLiteral("\u2028"),
                              QStringLiteral("\u2029"), QStringLiteral("\u0085"),
                              QStringLiteral("\v"),     QStringLiteral("\f")};
    for (const auto& way : ways) {
        for (const QString& lineBreak : breaks) {
            // Only the last code unit is printed, so CR LF and a plain LF both appear as U+a in a
            // failure.
            SCOPED_TRACE(::testing::Message() << way.name << ", break U+" << std::hex
                                              << static_cast<int>(lineBreak.back().unicode()));
            // Into the middle of a text, the caret after its first letter.
            password->setText(QStringLiteral("xy"));
            password->setCursorPosition(1);
            // Two breaks separate three lines, so dropping just the last line would not pass. With
            // the caret at 1, "Abc-1" goes between x and y, and the caret ends at 1 + 5 = 6.
            way.put(QStringLiteral("Abc-1") + lineBreak + QStringLiteral("ffv6k8") + lineBreak +
                    QStringLiteral("ftr88l"));
            EXPECT_EQ(password->text().toStdString(), "xAbc-1y");
            EXPECT_EQ(password->cursorPosition(), 6);
        }
    }
    // A text that begins with a break brings nothing.
    password->setText(QStringLiteral("kept"));
    // The first line of this text is empty, so nothing may be inserted, not even the word after
    // the break.
    QApplication::clipboard()->setText(QStringLiteral("\r\nlost"));
    QTest::keyClick(password, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(password->text().toStdString(), "kept");
}

// One entry is always one line: of the export and of the list, whose rows keep one line's height.
TEST_F(JournalWindow, APastedTextOfThreeLinesIsOneEntryOfOneLine) {
    open();
    add(QStringLiteral("one"));
    // The height of a plain one-line row is measured before the paste and serves as the measure
    // for all rows, whatever the font.
    const int oneLine = journal()->visualItemRect(journal()->item(0)).height();
    QLineEdit* password = field("txtPassword");
    click(password);
    QApplication::clipboard()->setText(QStringLiteral("Abc-1\r\nffv6k8\r\nftr88l"));
    // The add before has emptied the field, so the pasted text stands there alone.
    QTest::keyClick(password, Qt::Key_V, Qt::ControlModifier);
    click(button("cmdToJurnal"));
    add(QStringLiteral("three"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("one"), QStringLiteral("Abc-1"),
                                      QStringLiteral("three")}));
    for (int row = 0; row < journal()->count(); ++row)
        EXPECT_EQ(journal()->visualItemRect(journal()->item(row)).height(), oneLine) << row;
    click(button("cmdSaveD"));
    // Three entries give exactly three CR LF pairs; a break kept inside an entry would add another
    // line to the file.
    EXPECT_EQ(journalBytes(), "one\r\nAbc-1\r\nthree\r\n");
}

TEST_F(JournalWindow, AnEmptyFieldAddsNothing) {
    open();
    enter(QString());
    click(button("cmdToJurnal"));
    EXPECT_EQ(journal()->count(), 0);

    // The first click takes the generated password and empties the field, so the second finds
    // nothing to add and the entry is not doubled.
    click(button("cmdGenerate"));
    const QString generated = field("txtPassword")->text();
    ASSERT_FALSE(generated.isEmpty());
    click(button("cmdToJurnal"));
    click(button("cmdToJurnal"));
    EXPECT_EQ(entries(), QStringList{generated});
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(JournalWindow, TheLastFreePlaceIsTakenAndThenTheFullJournalRefuses) {
    open();
    QStringList filler;
    // Filling the list directly saves typing 32766 passwords and leaves exactly one of the 32767
    // places free.
    for (int i = 0; i < 32766; ++i)
        filler << QString::number(i);
    journal()->addItems(filler);

    add(QStringLiteral("last"));
    ASSERT_EQ(journal()->count(), 32767);
    // Rows count from 0, so the last of 32767 entries stands at 32766.
    EXPECT_EQ(journal()->item(32766)->text(), QStringLiteral("last"));
    EXPECT_TRUE(dialogs.shown.empty());

    add(QStringLiteral("over"));
    EXPECT_EQ(journal()->count(), 32767);
    EXPECT_EQ(journal()->item(32766)->text(), QStringLiteral("last"));
    // The refused password stays in the field, so the user does not lose it to a full journal.
    EXPECT_EQ(field("txtPassword")->text(), QStringLiteral("over"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, FakeDialogs::Kind::Information);
    EXPECT_FALSE(dialogs.shown[0].text.isEmpty());
    EXPECT_EQ(dialogs.shown[0].title, kTitle);
}

// One round of the clear question: the entries before it, the answer given, and the entries that
// must remain.
struct ClearCase {
    const char* description;
    QStringList before;
    bool answer;
    QStringList after;
};

// Rows are all as wide as the widest entry: the horizontal scroll reaches the end of a long
// password whichever entry came last, also after the font changes, and an emptied journal
// does not scroll at all.
TEST_F(JournalWindow, TheHorizontalScrollReachesTheEndOfTheLongestEntry) {
    open();
    const QString longest(120, QLatin1Char('W'));
    add(QStringLiteral("abc"));
    // The widest entry stands between two short ones, so taking the width from the first or the
    // last row would fall short.
    add(longest);
    add(QStringLiteral("xyz"));
    const auto reach = [this] {
        // Pending events are handled first, because the list may put off its layout and the scroll
        // range would still be the old one. The largest scroll offset plus the visible width is
        // the furthest pixel a user can reach.
        QApplication::processEvents();
        return journal()->horizontalScrollBar()->maximum() + journal()->viewport()->width();
    };
    // Measured with the list's current font, so after the font change the required width grows
    // too.
    const auto textWidth = [this](const QString& text) {
        return journal()->fontMetrics().horizontalAdvance(text);
    };
    EXPECT_GE(reach(), textWidth(longest));

    QFont larger = journal()->font();
    // Doubling the size widens the text, so a width remembered from the old font would leave the
    // end of the entry out of reach.
    larger.setPointSizeF(larger.pointSizeF() * 2);
    journal()->setFont(larger);
    EXPECT_GE(reach(), textWidth(longest));

    click(button("cmdClear"));
    ASSERT_EQ(journal()->count(), 0);
    add(QStringLiteral("abc"));
    // The clear has to forget the old width: a short entry added afterwards must not bring the
    // long scroll range back.
    EXPECT_LT(reach(), textWidth(longest));
    EXPECT_EQ(journal()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(JournalWindow, ClearingAsksFirstAndOnlyYesEmptiesTheJournal) {
    const QStringList two{QStringLiteral("abc"), QStringLiteral("xyz")};
    // The question is asked for an empty journal too, so the last two rows still expect one
    // dialog.
    const ClearCase cases[] = {
        {"yes", two, true, {}},
        {"no", two, false, two},
        {"yes on an empty journal", {}, true, {}},
        {"no on an empty journal", {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        window.reset();
        open();
        for (const QString& entry : c.before)
            add(entry);
        // Set up after the adds, so the record holds only what the clear button shows and the
        // queued answer is there for its question.
        dialogs.shown.clear();
        dialogs.answers = {c.answer};
        click(button("cmdClear"));
        EXPECT_EQ(entries(), c.after);
        if (const FakeDialogs::Shown* shown = onlyShown()) {
            EXPECT_EQ(shown->kind, FakeDialogs::Kind::Question);
            EXPECT_EQ(shown->text, QStringLiteral("Очистить журнал паролей?"));
            EXPECT_EQ(shown->title, kTitle);
        }
        // An empty queue proves that the answer was used by the question and not left over.
        EXPECT_TRUE(dialogs.answers.empty());
    }
}

// Clearing zeroes the journal's own copies of the passwords, and only those: a text that the
// clipboard or the field still holds shares its storage with an entry and stays whole.
TEST_F(JournalWindow, ClearingLeavesWholeWhatTheClipboardAndTheFieldStillHold) {
    open();
    click(button("cmdGenerate"));
    const QString first = field("txtPassword")->text();
    click(button("cmdToJurnal"));
    add(QStringLiteral("typed"));
    journal()->setCurrentRow(0);
    QTest::keyClick(journal(), Qt::Key_C, Qt::ControlModifier);
    click(button("cmdGenerate"));
    const QString shown = field("txtPassword")->text();
    ASSERT_NE(shown, first);

    dialogs.answers = {true};
    click(button("cmdClear"));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(clipboard()->text(), first);
    EXPECT_EQ(field("txtPassword")->text(), shown);
    EXPECT_EQ(window->password(), shown);

    // The clipboard export's text, too, is the clipboard's to keep.
    add(QStringLiteral("abc"));
    add(shown);
    click(button("cmdSaveB"));
    dialogs.answers = {true};
    click(button("cmdClear"));
    const QString end =
        QString::fromLatin1(kLineEnd.data(), static_cast<qsizetype>(kLineEnd.size()));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("abc") + end + shown + end);
}

// The same entries in both export forms: the text as the clipboard holds it, and the bytes as they
// stand in the file.
struct ExportCase {
    const char* description;
    QStringList entries;
    QString text;
    std::string bytes;
};

// An emoji is in no ANSI code page: rather than a '?' for each letter it cannot hold, Windows
// gets such a journal in UTF-8 behind a byte-order mark. Linux's narrow encoding is UTF-8.
#ifdef _WIN32
const std::string kUnicodeMark = "\xEF\xBB\xBF";
#else
// Empty here, so the Unicode row's expected bytes start directly with the first letter.
const std::string kUnicodeMark;
#endif

// Each entry ends with CR LF, the last one included, and an empty journal gives no bytes at all.
// In the Unicode row six Cyrillic letters take 12 bytes, the euro sign 3 and the emoji 4; with CR
// LF that makes 21, plus 3 for the mark on Windows.
const ExportCase kExports[] = {
    {"an empty journal", {}, QString(), ""},
    {"two entries",
     {QStringLiteral("abc"), QStringLiteral("xyz")},
     QStringLiteral("abc\r\nxyz\r\n"),
     "abc\r\nxyz\r\n"},
    {"a repeated entry and blanks",
     {QStringLiteral("same"), QStringLiteral("  "), QStringLiteral("same")},
     QStringLiteral("same\r\n  \r\nsame\r\n"),
     "same\r\n  \r\nsame\r\n"},
    {"Unicode",
     {QStringLiteral("пароль€😀")},
     QStringLiteral("пароль€😀\r\n"),
     kUnicodeMark +
         "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C\xE2\x82\xAC\xF0\x9F\x98\x80\r\n"},
};

// Windows's clipboard history, cloud clipboard and monitoring tools skip a text beside these.
const std::vector<QString> kWindowsPrivacyFormats = {
#ifdef Q_OS_WIN
    QStringLiteral("ExcludeClipboardContentFromMonitorProcessing"),
    QStringLiteral("CanIncludeInClipboardHistory"),
    QStringLiteral("CanUploadToCloudClipboard"),
#endif
};

// The clipboard's lines end as this system's texts do, so that `while read p` on Linux keeps no
// stray CR; the file keeps CR LF on both.
TEST_F(JournalWindow, TheClipboardExportHoldsEveryEntryWithTheSystemsLineEndAndTheSecretHint) {
    for (const auto& c : kExports) {
        SCOPED_TRACE(c.description);
        window.reset();
        open();
        for (const QString& entry : c.entries)
            add(entry);
        QApplication::clipboard()->setText(QStringLiteral("stale"));
        click(button("cmdSaveB"));
        EXPECT_NE(clipboard(), nullptr);
        if (clipboard() == nullptr)
            continue;
        EXPECT_TRUE(clipboard()->hasText());
        QString expected = c.text;
        expected.replace(
            QStringLiteral("\r\n"),
            QString::fromLatin1(kLineEnd.data(), static_cast<qsizetype>(kLineEnd.size())));
        EXPECT_EQ(clipboard()->text(), expected);
        EXPECT_EQ(clipboard()->data(QStringLiteral("x-kde-passwordManagerHint")),
                  QByteArrayLiteral("secret"));
        for (const QString& format : kWindowsPrivacyFormats) {
            EXPECT_EQ(clipboard()->data(
                          QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(format)),
                      QByteArray(4, '\0'))
                << format.toStdString();
        }
        EXPECT_EQ(entries(), c.entries);
        EXPECT_FALSE(std::filesystem::exists(journalFile()));
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

// The marks that keep a password out of clipboard managers' histories.
void expectPrivate(const QMimeData* data, const QString& text) {
    // Fatal, since the next lines use the pointer; it leaves the helper only, and the calling test
    // goes on.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), text);
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArrayLiteral("secret"));
    for (const QString& format : kWindowsPrivacyFormats) {
        EXPECT_EQ(
            data->data(QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(format)),
            QByteArray(4, '\0'))
            << format.toStdString();
    }
}

// Every way a user copies a password: the field's keys and its context menu, the journal's key.
TEST_F(JournalWindow, EveryCopyOfAPasswordCarriesThePrivacyMarks) {
    open();
    QLineEdit* password = field("txtPassword");
    // The selections below rest on this starting text: "pass" is its first four letters and "word"
    // the four after them.
    ASSERT_EQ(password->text(), QStringLiteral("password"));

    // Set again before each copy, so a copy that does nothing shows up as "stale" and not as an
    // earlier success.
    QApplication::clipboard()->setText(QStringLiteral("stale"));
    click(password);
    QTest::keyClick(password, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(password, Qt::Key_C, Qt::ControlModifier);
    expectPrivate(clipboard(), QStringLiteral("password"));
    EXPECT_EQ(password->text(), QStringLiteral("password"));

    QApplication::clipboard()->setText(QStringLiteral("stale"));
    password->setSelection(0, 4);
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                password->mapToGlobal(QPoint(5, 5)));
    // The event goes straight to the field, and the menu is then looked up as the active popup;
    // this works only if the menu opens without waiting for a choice.
    QApplication::sendEvent(password, &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* copy = nullptr;
    for (QAction* action : menu->actions()) {
        // Matched by its beginning, because a menu text may go on after the word, for instance
        // with the shortcut.
        if (action->text().startsWith(QStringLiteral("&Копировать")))
            copy = action;
    }
    ASSERT_NE(copy, nullptr);
    // Triggered while the menu is still open, since closing it may also delete its actions.
    copy->trigger();
    menu->close();
    expectPrivate(clipboard(), QStringLiteral("pass"));

    QApplication::clipboard()->setText(QStringLiteral("stale"));
    // Start 4 and length 4 select "word". Cutting must mark the clipboard as copying does, and
    // must still take the letters out of the field.
    password->setSelection(4, 4);
    QTest::keyClick(password, Qt::Key_X, Qt::ControlModifier);
    expectPrivate(clipboard(), QStringLiteral("word"));
    EXPECT_EQ(password->text(), QStringLiteral("pass"));

    add(QStringLiteral("first"));
    add(QStringLiteral("second"));
    // The second row is chosen so that a copy of the first entry, or of the wrong row, is noticed.
    journal()->setCurrentRow(1);
    QApplication::clipboard()->setText(QStringLiteral("stale"));
    QTest::keyClick(journal(), Qt::Key_C, Qt::ControlModifier);
    expectPrivate(clipboard(), QStringLiteral("second"));
}

TEST_F(JournalWindow, TheFileExportWritesEveryEntryWithCrLfForTheOwnerOnly) {
    for (const auto& c : kExports) {
        SCOPED_TRACE(c.description);
        window.reset();
        dialogs.shown.clear();
        // The folder is shared by all rows, so the last file is removed first; otherwise its bytes
        // could stand in for an export that wrote nothing.
        std::filesystem::remove(journalFile());
        open();
        for (const QString& entry : c.entries)
            add(entry);
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        click(button("cmdSaveD"));
        // For the empty journal this demands an existing file of no bytes, not a missing one.
        EXPECT_EQ(journalBytes(), c.bytes);
        if constexpr (kHasPermissionBits) {
            // Mode 0600 lets the owner read and write and gives group and others nothing, as the
            // file holds passwords in plain text.
            EXPECT_EQ(modeOf(journalFile()), 0600u);
        }
        EXPECT_EQ(entries(), c.entries);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
        if (const FakeDialogs::Shown* shown = onlyShown()) {
            EXPECT_EQ(shown->kind, FakeDialogs::Kind::Information);
            EXPECT_EQ(shown->title, kFileTitle);
        }
        // Nothing else may remain beside the export, such as a temporary file used while writing.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"passwords.txt"});
    }
}

TEST_F(JournalWindow, TheSuccessMessageGivesThePathOnItsOwnLine) {
    open();
    const QString path = QString::fromStdString(journalFile());
    EXPECT_EQ(window->journalPath(), path);
    click(button("cmdSaveD"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The path follows a CR LF and closes the text, with no full stop that could be taken for part
    // of it.
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Список паролей записан в файл\r\n") + path);
    EXPECT_TRUE(dialogs.shown[0].parentVisible);
}

// A folder's name may hold what would reorder the message's line or drive a terminal: the
// message shows it as "?", the file goes where the name says.
TEST_F(JournalWindow, TheMessageShowsNoControlOfAFoldersName) {
    programDirectory = dir.file(
        "a\xE2\x80\xAE"
        "b\xC2\x9B"
        "c");
    std::filesystem::create_directory(fsPath(programDirectory));
    open();
    click(button("cmdSaveD"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Список паролей записан в файл\r\n") +
                  QString::fromStdString(platform::joinPath(dir.file("a?b?c"), "passwords.txt")));
    EXPECT_TRUE(readBytes(platform::joinPath(programDirectory, "passwords.txt")).has_value());
}

TEST_F(JournalWindow, AnExportReplacesAnOlderFileAndItsMode) {
    // The old content is longer than the new, so overwriting without cutting the rest off would
    // leave a tail behind "abc".
    writeBytes(journalFile(), "an older and longer journal\r\n");
    if constexpr (kHasPermissionBits) {
        // Readable by everyone at first: the export has to narrow the mode and not take over that
        // of the file it replaces.
        setMode(journalFile(), 0644);
    }
    open();
    add(QStringLiteral("abc"));
    click(button("cmdSaveD"));
    EXPECT_EQ(journalBytes(), "abc\r\n");
    if constexpr (kHasPermissionBits) {
        EXPECT_EQ(modeOf(journalFile()), 0600u);
    }

    // After a clear the next export leaves an empty file, not the last one.
    click(button("cmdClear"));
    ASSERT_EQ(journal()->count(), 0);
    click(button("cmdSaveD"));
    EXPECT_EQ(journalBytes(), "");
    if constexpr (kHasPermissionBits) {
        EXPECT_EQ(modeOf(journalFile()), 0600u);
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"passwords.txt"});
}

// The journal starts empty: a first export, made from the first focus with Tab and Space, would
// put nothing over the last run's passwords. It asks first, No by default; No writes nothing and
// says so; once the run has written the file, it asks no more.
TEST_F(JournalWindow, AFirstExportAsksBeforeItReplacesTheLastRunsPasswords) {
    const std::string before = "kept\r\nfrom the last run\r\n";
    writeBytes(journalFile(), before);
    open();
    const QString path = QString::fromStdString(journalFile());
    const QString question = QStringLiteral(
        "Файл списка паролей уже есть, и в нём что-то записано (размер в байтах — "
        "%1):\r\n%2\r\n\r\n%3 Что записано в файле сейчас, пропадёт.");
    const QString saved = QStringLiteral("Список паролей записан в файл\r\n") + path;

    dialogs.answers = {false};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button("cmdSaveD"));
    QTest::keyClick(button("cmdSaveD"), Qt::Key_Space);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, FakeDialogs::Kind::Question);
    EXPECT_EQ(dialogs.shown[0].byDefault, window::Dialogs::Default::No);
    EXPECT_EQ(dialogs.shown[0].title, kFileTitle);
    EXPECT_EQ(dialogs.shown[0].text, question.arg(QString::number(before.size()), path,
                                                  QStringLiteral("Заменить его пустым списком?")));
    EXPECT_EQ(dialogs.shown[1].kind, FakeDialogs::Kind::Information);
    EXPECT_EQ(dialogs.shown[1].text,
              QStringLiteral("Список паролей не записан: файл оставлен как был\r\n") + path);
    EXPECT_EQ(journalBytes(), before);

    // Asked again, since nothing was written; yes replaces the file.
    dialogs.shown.clear();
    add(QStringLiteral("abc"));
    dialogs.answers = {true};
    click(button("cmdSaveD"));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, question.arg(QString::number(before.size()), path,
                                                  QStringLiteral("Заменить его этим списком?")));
    EXPECT_EQ(dialogs.shown[1].text, saved);
    EXPECT_EQ(journalBytes(), "abc\r\n");

    // The file holds this run's passwords now.
    dialogs.shown.clear();
    add(QStringLiteral("xyz"));
    click(button("cmdSaveD"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, saved);
    EXPECT_EQ(journalBytes(), "abc\r\nxyz\r\n");
}

// Only a file with something in it is asked about; nor does a run that wrote the file first ask
// when it meets its own file again.
TEST_F(JournalWindow, AnEmptyOrMissingFileIsReplacedWithoutAQuestion) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "an empty file" : "no file");
        window.reset();
        dialogs.shown.clear();
        std::filesystem::remove(journalFile());
        if (empty)
            writeBytes(journalFile(), "");
        open();
        add(QStringLiteral("abc"));
        click(button("cmdSaveD"));
        click(button("cmdSaveD"));
        EXPECT_EQ(dialogs.shown.size(), 2u);
        for (const auto& shown : dialogs.shown)
            EXPECT_EQ(shown.kind, FakeDialogs::Kind::Information);
        EXPECT_EQ(journalBytes(), "abc\r\n");
    }
}

// One failing write: which file, which button, how the message must begin, and the error number
// whose reason must close it.
struct FailedWriteCase {
    const char* description;
    const char* file;    // in the program's folder
    const char* button;  // the one that writes it
    const char* lead;    // the message's first line
    const char* title;
    bool missingFolder;  // otherwise a directory stands where the file belongs
    int reason;
};

// Both files the window writes fail alike: one warning over the window with the path and the
// system's reason, and nothing else changes, neither the journal nor what stands in the file's
// place.
TEST_F(JournalWindow, AWriteThatFailsWarnsOnceAndChangesNothing) {
    const char* kJournal = "Список паролей не записан в файл";
    const char* kSettings = "Настройки не записаны в файл";
    // EISDIR is the system's error for a directory where a file is wanted, ENOENT the one for a
    // path that does not exist.
    const FailedWriteCase cases[] = {
        {"the journal, a directory in its place", "passwords.txt", "cmdSaveD", kJournal,
         "Запись в файл", false, EISDIR},
        {"the journal, no program folder", "passwords.txt", "cmdSaveD", kJournal, "Запись в файл",
         true, ENOENT},
        {"the settings, a directory in their place", "orvik.ini", "cmdSaveSetup", kSettings,
         "Сохранить настройки", false, EISDIR},
        {"the settings, no program folder", "orvik.ini", "cmdSaveSetup", kSettings,
         "Сохранить настройки", true, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        window.reset();
        // Also removes the empty directory a former row made under this name. The second row thus
        // clears the journal's place before the third lists the folder and expects only the
        // settings file's name there.
        std::filesystem::remove(dir.file(c.file));
        // Set before the window opens, so both paths are built on it. The missing folder is only
        // named, never made.
        programDirectory = c.missingFolder ? dir.file("missing") : dir.path();
        if (!c.missingFolder)
            std::filesystem::create_directory(dir.file(c.file));
        open();
        const QString path = QString::fromStdString(platform::joinPath(programDirectory, c.file));
        // Compared as a string view, because comparing two character pointers would compare
        // addresses and not the names.
        EXPECT_EQ(std::string_view(c.file) == "orvik.ini" ? window->settingsPath()
                                                          : window->journalPath(),
                  path);
        add(QStringLiteral("abc"));
        add(QStringLiteral("xyz"));
        // Opened for every row, so that the settings button can be clicked as well as the
        // journal's.
        openPanel();
        // A directory in the settings file's place has been told of at the start already.
        dialogs.shown.clear();
        click(button(c.button));
        if (const FakeDialogs::Shown* shown = onlyShown()) {
            EXPECT_EQ(shown->kind, FakeDialogs::Kind::Warning);
            // The message has three parts, each on its own line: the lead, the path and the
            // reason. What remains after this prefix is checked against the expected error.
            const QString lead =
                QString::fromUtf8(c.lead) + QStringLiteral("\r\n") + path + QStringLiteral("\r\n");
            EXPECT_TRUE(shown->text.startsWith(lead)) << shown->text.toStdString();
            expectRussianReason(shown->text.mid(lead.size()), c.reason);
            EXPECT_EQ(shown->title, QString::fromUtf8(c.title));
            EXPECT_TRUE(shown->parentVisible);
        }
        EXPECT_EQ(entries(), (QStringList{QStringLiteral("abc"), QStringLiteral("xyz")}));
        if (c.missingFolder) {
            // The write must not create the missing folder or put the file somewhere else in the
            // test's own folder.
            EXPECT_TRUE(dir.entries().empty());
        } else {
            // The directory must still be there and still be empty, and no half-written file may
            // lie beside it.
            EXPECT_TRUE(std::filesystem::is_directory(dir.file(c.file)));
            EXPECT_TRUE(std::filesystem::is_empty(dir.file(c.file)));
            EXPECT_EQ(dir.entries(), std::vector<std::string>{c.file});
        }
        // The next row opens its window with an empty dialog record.
        dialogs.shown.clear();
    }
}

// A pipe left where the journal belongs would never take the file: the export says so at once.
TEST_F(JournalWindow, AFileExportOntoAPipeWarnsAtOnceAndLeavesThePipe) {
    if constexpr (!kHasFifos) {
        GTEST_SKIP() << kNoFifos;
    } else {
        // Opening a pipe for writing can wait until someone reads from it, and nobody does here,
        // so an export that simply opened the path could hang the window.
        makeFifo(journalFile());
        open();
        add(QStringLiteral("abc"));
        click(button("cmdSaveD"));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, FakeDialogs::Kind::Warning);
        // The reason comes from the program's own text for anything that is not a regular file,
        // not from a system error.
        EXPECT_TRUE(dialogs.shown[0].text.endsWith(
            QString::fromStdString(std::string(platform::kNotRegularFile))));
        // The pipe must neither be replaced by the journal nor removed, and the entry stays in the
        // list for another try.
        EXPECT_EQ(stateOf(journalFile()), "pipe");
        EXPECT_EQ(entries(), QStringList{QStringLiteral("abc")});
    }
}

}  // namespace
}  // namespace orvik::testing
