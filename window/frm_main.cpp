// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/frm_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include "base/shown.h"
#include "generation/recipe/length_rule.h"
#include "generation/recipe/recipe.h"
#include "journal/journal.h"
#include "orvik/config.h"
#include "platform/text.h"
#include "platform/window_frame.h"
#include "platform/wipe.h"
#include "settings/number_text.h"
#include "settings/settings_file.h"
#include "window/check_box.h"
#include "window/clickable_label.h"
#include "window/dialogs.h"
#include "window/flat_style.h"
#include "window/fonts.h"
#include "window/journal_list.h"
#include "window/layout.h"
#include "window/palette.h"
#include "window/pictures.h"
#include "window/private_copy.h"
#include "window/secret_text.h"
#include "window/single_line.h"
#include "window/strength_readout.h"

namespace orvik::window {
namespace {

// Every text of the window, in Russian, the source language, which the window's catalogue of the
// language in use (translations/window_*.ts) gives in others; translated() says one. A label's
// place is fixed, so a translation that is too long is shortened, never the layout changed
// (tests/window/text_room_test.cpp). Qt's lupdate reads the marks.
namespace says {
constexpr const char* kTitle = QT_TRANSLATE_NOOP("frmMain", "Генератор Orvik-паролей");
constexpr const char* kRuleTitle = QT_TRANSLATE_NOOP("frmMain", "Правило");
constexpr const char* kClearQuestion = QT_TRANSLATE_NOOP("frmMain", "Очистить журнал паролей?");
constexpr const char* kSavedMessage = QT_TRANSLATE_NOOP("frmMain", "Список паролей записан в файл");
constexpr const char* kNotSavedMessage =
    QT_TRANSLATE_NOOP("frmMain", "Список паролей не записан в файл");
constexpr const char* kSaveTitle = QT_TRANSLATE_NOOP("frmMain", "Запись в файл");
// The journal starts empty at every start, so a first export would put an empty list or this
// run's few passwords over the last run's.
//: %1 the file's size in bytes, %2 its path, %3 the question that follows
constexpr const char* kReplaceQuestion = QT_TRANSLATE_NOOP(
    "frmMain",
    "Файл списка паролей уже есть, и в нём что-то записано (размер в байтах — %1):"
    "\r\n%2\r\n\r\n%3 Что записано в файле сейчас, пропадёт.");
constexpr const char* kReplaceByList = QT_TRANSLATE_NOOP("frmMain", "Заменить его этим списком?");
constexpr const char* kReplaceByEmptyList =
    QT_TRANSLATE_NOOP("frmMain", "Заменить его пустым списком?");
constexpr const char* kKeptMessage =
    QT_TRANSLATE_NOOP("frmMain", "Список паролей не записан: файл оставлен как был");
constexpr const char* kSettingsNotSaved =
    QT_TRANSLATE_NOOP("frmMain", "Настройки не записаны в файл");
constexpr const char* kSettingsNotRead =
    QT_TRANSLATE_NOOP("frmMain", "Настройки не прочитаны из файла");
//: %1 how many passwords the journal holds at most
constexpr const char* kJournalFull =
    QT_TRANSLATE_NOOP("frmMain", "Список паролей заполнен: в нём уже %1 паролей");
// What the handle will do, for screen readers, which would read its signs as "greater than".
constexpr const char* kShowSettings = QT_TRANSLATE_NOOP("frmMain", "Показать настройки");
constexpr const char* kHideSettings = QT_TRANSLATE_NOOP("frmMain", "Скрыть настройки");
constexpr const char* kHandle =
    QT_TRANSLATE_NOOP("frmMain", "Открывает и закрывает панель настроек");
constexpr const char* kAboutTitle = QT_TRANSLATE_NOOP("frmMain", "О программе");
//: %1 the program's version
constexpr const char* kVersion = QT_TRANSLATE_NOOP("frmMain", "Версия %1");
constexpr const char* kLicence = QT_TRANSLATE_NOOP(
    "frmMain",
    "Свободная программа: её можно распространять и изменять на условиях GNU General Public "
    "License версии 3 или любой более поздней (GPL-3.0-or-later). Гарантий нет.");
// The GPL asks that the program go with its source or say where it is: a release publishes the
// source archive beside its packages.
//: %1 the source archive's file name
constexpr const char* kSourceArchive = QT_TRANSLATE_NOOP(
    "frmMain", "Исходный текст этой версии — архив %1, опубликованный там же, где программа.");
//: %1 where the program's source can be had
constexpr const char* kSourceAddress =
    QT_TRANSLATE_NOOP("frmMain", "Исходный текст этой версии: %1");
// orvik-gen carries Apple's catalogue of sites' rules, whose MIT licence asks for its notice.
//: %1 the catalogue's copyright holder and years
constexpr const char* kCatalogueNotice =
    QT_TRANSLATE_NOOP("frmMain", "Каталог правил сайтов для orvik-gen --site: © %1, лицензия MIT.");

// The captions, at their places of fixed size (window/layout.cpp).
//: The frame of the settings panel, and the handle's tool tip
constexpr const char* kSettings = QT_TRANSLATE_NOOP("frmMain", "Настройки");
//: The frame of the options of both kinds of password
constexpr const char* kGeneral = QT_TRANSLATE_NOOP("frmMain", "Общие");
//: A check box 183 pixels wide at 96 DPI, its box among them
constexpr const char* kAllowOrvik = QT_TRANSLATE_NOOP("frmMain", "Разрешить orvik-пароли");
//: A check box 127 pixels wide at 96 DPI, its box among them, on two lines at most
constexpr const char* kAllowUpper = QT_TRANSLATE_NOOP("frmMain", "Разрешить верхний регистр");
//: A check box 127 pixels wide at 96 DPI, its box among them, on two lines at most
constexpr const char* kAllowDigits = QT_TRANSLATE_NOOP("frmMain", "Разрешить цифры");
//: A check box 127 pixels wide at 96 DPI, its box among them, on two lines at most
constexpr const char* kAllowSpecials = QT_TRANSLATE_NOOP("frmMain", "Разрешить спец. символы");
//: A caption with 63 pixels at 96 DPI before the radius's arrows
constexpr const char* kRadiusCaption = QT_TRANSLATE_NOOP("frmMain", "Радиус: ");
//: A caption with 63 pixels at 96 DPI before the group's arrows
constexpr const char* kGroupCaption = QT_TRANSLATE_NOOP("frmMain", "Группа: ");
//: A caption with 112 pixels at 96 DPI before the length's field
constexpr const char* kLengthCaption = QT_TRANSLATE_NOOP("frmMain", "Длина пароля: ");
//: A button 183 pixels wide at 96 DPI
constexpr const char* kSaveSettings = QT_TRANSLATE_NOOP("frmMain", "Сохранить настройки");

// The tool tips, and the accessible names and descriptions of the controls without a caption.
constexpr const char* kPasswordAndJournal = QT_TRANSLATE_NOOP("frmMain", "Пароль и список паролей");
constexpr const char* kNeighbourKeys = QT_TRANSLATE_NOOP("frmMain", "Пароли из соседних клавиш");
constexpr const char* kJournal = QT_TRANSLATE_NOOP("frmMain", "Список паролей");
constexpr const char* kJournalMeaning =
    QT_TRANSLATE_NOOP("frmMain", "Пароли, записанные в список за этот сеанс");
constexpr const char* kPassword = QT_TRANSLATE_NOOP("frmMain", "Текущий пароль");
constexpr const char* kToJournal = QT_TRANSLATE_NOOP("frmMain", "Записать в список");
constexpr const char* kToJournalMeaning =
    QT_TRANSLATE_NOOP("frmMain", "Перенести текущий пароль в список");
constexpr const char* kGenerateTip = QT_TRANSLATE_NOOP("frmMain", "Генерировать пароль/пароли");
constexpr const char* kGenerate = QT_TRANSLATE_NOOP("frmMain", "Генерировать пароль");
constexpr const char* kToClipboard = QT_TRANSLATE_NOOP("frmMain", "Записать список в буфер");
constexpr const char* kToClipboardMeaning =
    QT_TRANSLATE_NOOP("frmMain", "Скопировать список паролей в буфер обмена");
constexpr const char* kClear = QT_TRANSLATE_NOOP("frmMain", "Очистить список");
constexpr const char* kToFile = QT_TRANSLATE_NOOP("frmMain", "Сохранить список в файл");
constexpr const char* kRadius = QT_TRANSLATE_NOOP("frmMain", "Радиус");
constexpr const char* kRadiusMeaning =
    QT_TRANSLATE_NOOP("frmMain", "Насколько далеко от клавиши группы лежат её соседи");
constexpr const char* kChangeRadius = QT_TRANSLATE_NOOP("frmMain", "Изменить радиус");
constexpr const char* kGroup = QT_TRANSLATE_NOOP("frmMain", "Группа");
constexpr const char* kGroupMeaning =
    QT_TRANSLATE_NOOP("frmMain", "Сколько символов вокруг одной клавиши");
constexpr const char* kChangeGroup = QT_TRANSLATE_NOOP("frmMain", "Изменить группу");
constexpr const char* kLength = QT_TRANSLATE_NOOP("frmMain", "Длина пароля");
// Written out for the catalogue, and checked against the lengths.
constexpr const char* kLengthMeaning = QT_TRANSLATE_NOOP("frmMain", "Целое число от 1 до 999");
static_assert(settings::namesLengthRange(kLengthMeaning));
}  // namespace says

QString translated(const char* text) {
    return QCoreApplication::translate("frmMain", text);
}

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kCollapseHandle = QStringLiteral("\r\n<\r\n<\r\n<\r\n");
const QString kExpandHandle = QStringLiteral("\r\n>\r\n>\r\n>\r\n");
// The system menu's command: below 0xF000, the low four bits the system's.
constexpr unsigned kAboutCommand = 0x0110;

// A path or a system's reason in a message: nothing in it may reorder the message's lines.
QString outsideText(const std::string& text) {
    return QString::fromStdString(base::displayed(text));
}

void pictureButton(QPushButton* button, const QString& picture, int size, const QString& tip) {
    button->setIcon(pictureIcon(picture, {size}));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
}

}  // namespace

frmMain::frmMain(FormServices services, QWidget* parent)
    : QWidget(parent),
      dialogs_(services.dialogs),
      files_(std::move(services.files)),
      draws_(services.random, services.clock) {
    createControls();
    placeControls();
    setDesignTimeValues();
    setAccessibleTexts();
    chainTabOrder();
    connectHandlers();
}

QString frmMain::title() {
    return translated(says::kTitle);
}

// Closing the window ends the program: the journal and the password go with it, zeroed.
frmMain::~frmMain() {
    lstJurnal->clearZeroed();
    setPasswordText(QString());
    release(mPassword);
}

void frmMain::createControls() {
    setObjectName(QStringLiteral("frmMain"));
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    Frame1 = named(new QGroupBox(this), "Frame1");
    frSetup = named(new QGroupBox(this), "frSetup");
    lblSetup = named(new ClickableLabel(this), "lblSetup");

    lstJurnal = named(new JournalList(Frame1), "lstJurnal");
    cmdSaveD = named(new QPushButton(Frame1), "cmdSaveD");
    cmdClear = named(new QPushButton(Frame1), "cmdClear");
    cmdSaveB = named(new QPushButton(Frame1), "cmdSaveB");
    txtPassword = named(new PrivateLineEdit(Frame1), "txtPassword");
    cmdGenerate = named(new QPushButton(Frame1), "cmdGenerate");
    cmdToJurnal = named(new QPushButton(Frame1), "cmdToJurnal");

    cmdSaveSetup = named(new QPushButton(frSetup), "cmdSaveSetup");
    chOrvik = named(new CheckBox(frSetup), "chOrvik");
    frOrvik = named(new QGroupBox(frSetup), "frOrvik");
    Frame2 = named(new QGroupBox(frSetup), "Frame2");

    txtOrvikR = named(new QLineEdit(frOrvik), "txtOrvikR");
    Label1 = named(new QLabel(frOrvik), "Label1");
    vsR = named(new QScrollBar(Qt::Vertical, frOrvik), "vsR");
    vsG = named(new QScrollBar(Qt::Vertical, frOrvik), "vsG");
    txtOrvikG = named(new QLineEdit(frOrvik), "txtOrvikG");
    Label2 = named(new QLabel(frOrvik), "Label2");

    Label3 = named(new QLabel(Frame2), "Label3");
    txtPasswdLen = named(new QLineEdit(Frame2), "txtPasswdLen");
    chUR = named(new CheckBox(Frame2), "chUR");
    chDig = named(new CheckBox(Frame2), "chDig");
    chSSim = named(new CheckBox(Frame2), "chSSim");
    lblStrength = named(new QLabel(Frame2), "lblStrength");
}

void frmMain::placeControls() {
    placeChildren(*this);
}

void frmMain::setDesignTimeValues() {
    setWindowTitle(title());
    // On Windows a fixed dialog frame: the single-line border of a window that cannot be
    // resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(programIcon());
    setPalette(describedPalette());
    setAutoFillBackground(true);

    frSetup->setTitle(translated(says::kSettings));
    Frame2->setTitle(translated(says::kGeneral));
    frOrvik->setTitle(QStringLiteral("Orvik"));

    lblSetup->setToolTip(translated(says::kSettings));
    lblSetup->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    lblSetup->setAlignment(Qt::AlignCenter);
    // The signs stand inside the narrow handle's border: its font shrinks until a sign fits.
    // A sign's advance grows with the size, so one estimate lands on the size; every size
    // tried costs a font engine at start-up.
    QFont signs = lblSetup->font();
    const int room = px(120) - 2 * lblSetup->frameWidth();
    const int advance = QFontMetrics(signs).horizontalAdvance(QLatin1Char('>'));
    if (advance > room) {
        const double estimate = std::floor(signs.pointSizeF() * room / advance * 2) / 2;
        signs.setPointSizeF(std::max(4.0, estimate));
        while (QFontMetrics(signs).horizontalAdvance(QLatin1Char('>')) > room &&
               signs.pointSizeF() > 4)
            signs.setPointSizeF(signs.pointSizeF() - 0.5);
    }
    lblSetup->setFont(signs);
    QPalette silver = lblSetup->palette();
    silver.setColor(QPalette::Window, kSilverColour);
    silver.setColor(QPalette::Disabled, QPalette::WindowText, QColor(60, 60, 60));
    lblSetup->setPalette(silver);
    lblSetup->setAutoFillBackground(true);

    lstJurnal->setToolTip(translated(says::kJournal));

    txtPassword->setText(QStringLiteral("password"));
    txtPassword->setToolTip(translated(says::kPassword));
    txtPassword->setFont(courierFont(15, true));
    txtPassword->setAlignment(Qt::AlignCenter);

    // Text boxes are one line, whatever text the user brings.
    for (QLineEdit* field : {txtPassword, txtPasswdLen})
        field->setValidator(new SingleLineValidator(field));

    txtPasswdLen->setAlignment(Qt::AlignCenter);
    txtPasswdLen->setMaxLength(settings::kLengthFieldWidth);

    for (QLineEdit* field : {txtOrvikR, txtOrvikG}) {
        field->setAlignment(Qt::AlignCenter);
        field->setReadOnly(true);
    }

    for (QScrollBar* bar : {vsR, vsG}) {
        bar->setRange(1, 255);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        // The field shows the value once a drag ends, never while the thumb moves.
        bar->setTracking(false);
        bar->setFocusPolicy(Qt::StrongFocus);
    }
    // The settings' own design-time values, and the scroll bars at the same radius and group.
    const settings::Profile designTime = settings::designTimeProfile();
    showProfile(profileControls(), designTime);
    vsR->setValue(*settings::textToInt32(designTime.radius.text, "."));
    vsG->setValue(*settings::textToInt32(designTime.group.text, "."));

    chOrvik->setText(translated(says::kAllowOrvik));
    chUR->setText(translated(says::kAllowUpper));
    chDig->setText(translated(says::kAllowDigits));
    chSSim->setText(translated(says::kAllowSpecials));
    chDig->setEnabled(false);
    chSSim->setEnabled(false);
    for (QCheckBox* box : {chUR, chDig, chSSim})
        box->setProperty(FlatStyle::kBoxRight, true);

    Label1->setText(translated(says::kRadiusCaption));
    Label2->setText(translated(says::kGroupCaption));
    Label3->setText(translated(says::kLengthCaption));
    for (QLabel* label : {Label1, Label2, Label3})
        label->adjustSize();

    // In the frame's own font and colours; it says, and takes no focus.
    lblStrength->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each line is one figure or its name, never parted.
    lblStrength->setWordWrap(false);
    lblStrength->setFocusPolicy(Qt::NoFocus);
    lblStrength->setToolTip(QString::fromStdString(strengthExplanation()));

    cmdSaveSetup->setText(translated(says::kSaveSettings));
    cmdSaveSetup->setToolTip(translated(says::kSaveSettings));
    pictureButton(cmdToJurnal, QStringLiteral("arrow"), 16, translated(says::kToJournal));
    pictureButton(cmdGenerate, QStringLiteral("keyboard"), 24, translated(says::kGenerateTip));
    pictureButton(cmdSaveB, QStringLiteral("clipboard"), 16, translated(says::kToClipboard));
    pictureButton(cmdClear, QStringLiteral("cross"), 16, translated(says::kClear));
    pictureButton(cmdSaveD, QStringLiteral("floppy"), 32, translated(says::kToFile));
}

// Names for screen readers, in the user's language: a control's caption where it has one, its
// tool tip's words for the picture buttons and the password field, and for the fields the words
// of the caption beside them, whose buddies they are.
void frmMain::setAccessibleTexts() {
    const struct {
        QWidget* widget;
        const char* name;
        const char* description;
    } texts[] = {
        {Frame1, says::kPasswordAndJournal, nullptr},
        {frSetup, says::kSettings, nullptr},
        {frOrvik, nullptr, says::kNeighbourKeys},
        {Frame2, says::kGeneral, nullptr},
        {lstJurnal, says::kJournal, says::kJournalMeaning},
        {txtPassword, says::kPassword, nullptr},
        {cmdSaveD, says::kToFile, nullptr},
        {cmdClear, says::kClear, nullptr},
        {cmdSaveB, says::kToClipboard, says::kToClipboardMeaning},
        {cmdGenerate, says::kGenerate, nullptr},
        {cmdToJurnal, says::kToJournal, says::kToJournalMeaning},
        {cmdSaveSetup, says::kSaveSettings, nullptr},
        {txtOrvikR, says::kRadius, says::kRadiusMeaning},
        {vsR, says::kChangeRadius, nullptr},
        {txtOrvikG, says::kGroup, says::kGroupMeaning},
        {vsG, says::kChangeGroup, nullptr},
        {txtPasswdLen, says::kLength, says::kLengthMeaning},
    };
    for (const auto& text : texts) {
        if (text.name != nullptr)
            text.widget->setAccessibleName(translated(text.name));
        if (text.description != nullptr)
            text.widget->setAccessibleDescription(translated(text.description));
    }
    // The frame of the neighbourhoods is named by its caption, which is a name.
    frOrvik->setAccessibleName(frOrvik->title());
    Label1->setBuddy(txtOrvikR);
    Label2->setBuddy(txtOrvikG);
    Label3->setBuddy(txtPasswdLen);
    lblSetup->setAccessibleDescription(translated(says::kHandle));
    // Its name is its text, the figure, which a screen reader reads as it changes.
    lblStrength->setAccessibleDescription(QString::fromStdString(strengthExplanation()));
}

// Frames and labels hold places in the order but never take the focus, so only the focusable
// controls are chained; the handle, a label that acts as a button, holds its own place.
void frmMain::chainTabOrder() {
    tabChain_ = {lblSetup,    lstJurnal,   cmdSaveD,     cmdClear, cmdSaveB,  txtPassword,
                 cmdGenerate, cmdToJurnal, cmdSaveSetup, chOrvik,  txtOrvikR, vsR,
                 vsG,         txtOrvikG,   txtPasswdLen, chUR,     chDig,     chSSim};
    // The keyboard reaches it; a click with the mouse leaves the focus where it was.
    lblSetup->setFocusPolicy(Qt::TabFocus);
    for (std::size_t i = 0; i + 1 < tabChain_.size(); ++i)
        QWidget::setTabOrder(tabChain_[i], tabChain_[i + 1]);
    // Return presses a focused button, as on the program's own platform; Space still does.
    for (QPushButton* button :
         {cmdSaveD, cmdClear, cmdSaveB, cmdGenerate, cmdToJurnal, cmdSaveSetup})
        button->installEventFilter(this);
}

// Tab must not land on a control of the collapsed panel, out of sight: moving into the panel
// opens it.
bool frmMain::focusNextPrevChild(bool next) {
    const auto at = std::find(tabChain_.begin(), tabChain_.end(), focusWidget());
    if (mPanelOpen == 0 || at == tabChain_.end())
        return QWidget::focusNextPrevChild(next);
    const auto count = static_cast<std::ptrdiff_t>(tabChain_.size());
    std::ptrdiff_t index = at - tabChain_.begin();
    for (std::ptrdiff_t step = 1; step < count; ++step) {
        index = (index + (next ? 1 : count - 1)) % count;
        QWidget* candidate = tabChain_[static_cast<std::size_t>(index)];
        const bool inPanel = frSetup->isAncestorOf(candidate);
        if (!candidate->isEnabled() || !(candidate->focusPolicy() & Qt::TabFocus) ||
            (!inPanel && !candidate->isVisible()))
            continue;
        if (inPanel)
            lblSetup_Click();
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void frmMain::connectHandlers() {
    connect(lblSetup, &ClickableLabel::clicked, this, &frmMain::lblSetup_Click);
    connect(chOrvik, &QCheckBox::stateChanged, this, &frmMain::chOrvik_Click);
    connect(cmdGenerate, &QPushButton::clicked, this, &frmMain::cmdGenerate_Click);
    connect(cmdToJurnal, &QPushButton::clicked, this, &frmMain::cmdToJurnal_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmMain::cmdClear_Click);
    connect(cmdSaveB, &QPushButton::clicked, this, &frmMain::cmdSaveB_Click);
    connect(cmdSaveD, &QPushButton::clicked, this, &frmMain::cmdSaveD_Click);
    connect(cmdSaveSetup, &QPushButton::clicked, this, &frmMain::cmdSaveSetup_Click);
    // The rule reads the field afresh: in a nested run the signal's argument is already stale.
    connect(txtPasswdLen, &QLineEdit::textChanged, this, &frmMain::txtPasswdLen_Change);
    txtPasswdLen->installEventFilter(this);
    connect(vsR, &QScrollBar::valueChanged, this, &frmMain::vsR_Change);
    connect(vsG, &QScrollBar::valueChanged, this, &frmMain::vsG_Change);
    // After the fields' own rules, so that the readout sees what they leave.
    for (QLineEdit* field : {txtPasswdLen, txtOrvikR, txtOrvikG})
        connect(field, &QLineEdit::textChanged, this, &frmMain::showStrength);
    for (QCheckBox* box : {chOrvik, chUR, chDig, chSSim})
        connect(box, &QCheckBox::stateChanged, this, &frmMain::showStrength);
    // Where the system menu has no entry of ours (Linux), F1 is the way; on Windows as well.
    auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    about->setContext(Qt::WindowShortcut);
    connect(about, &QShortcut::activated, this, &frmMain::showAbout);
}

void frmMain::setVisible(bool visible) {
    const bool first = visible && !loaded_;
    if (first) {
        loaded_ = true;
        Form_Load();
        if (const QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.center().x() - width() / 2, area.center().y() - height() / 2);
        }
    }
    QWidget::setVisible(visible);
    if (visible) {
        for (const auto& box : std::exchange(untilShown_, {}))
            box();
    }
}

void frmMain::showOverWindow(std::function<void()> box) {
    if (isVisible())
        box();
    else
        untilShown_.push_back(std::move(box));
}

void frmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the Windows platform's window ids are the system's window handles.
    if (!systemMenuEntry_ && QGuiApplication::platformName() == QLatin1String("windows"))
        systemMenuEntry_ =
            platform::addSystemMenuEntry(static_cast<std::uintptr_t>(winId()), kAboutCommand,
                                         translated(kAboutEntry.data()).toStdString());
    // Only a shown window knows its border, which the outer widths include.
    outerWidth_.apply();
}

bool frmMain::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (systemMenuEntry_ && platform::systemMenuCommand(message) == kAboutCommand) {
        showAbout();
        *result = 0;
        return true;
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void frmMain::showAbout() {
    QString text = translated(says::kTitle) + QStringLiteral("\r\n") +
                   translated(says::kVersion).arg(QStringLiteral(ORVIK_VERSION)) +
                   QStringLiteral("\r\n\r\n") + translated(says::kLicence);
    const QString address = QStringLiteral(ORVIK_SOURCE_URL);
    text += QStringLiteral("\r\n\r\n") +
            (address.isEmpty()
                 ? translated(says::kSourceArchive).arg(QStringLiteral(ORVIK_SOURCE_ARCHIVE))
                 : translated(says::kSourceAddress).arg(address));
    text += QStringLiteral("\r\n\r\n") +
            translated(says::kCatalogueNotice).arg(QStringLiteral(ORVIK_SITE_RULES_COPYRIGHT));
    dialogs_.about(this, text, translated(says::kAboutTitle));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !key->isAutoRepeat()) {
            button->click();
            return true;
        }
    }
    if (watched == txtPasswdLen && event->type() == QEvent::FocusOut) {
        // A message box opening or the window closing is no move to another control.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            txtPasswdLen_LostFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::string frmMain::decimalSeparator() const {
    return QLocale().decimalPoint().toStdString();
}

// ---- Start-up and the settings panel -------------------------------------------------------

void frmMain::Form_Load() {
    settingsLoad();
    generation::fillKeyGrid(mKeyGrid);
    mPanelOpen = 0;
    lblSetup_Click();
    lstJurnal->setFocus(Qt::OtherFocusReason);
}

// A file that cannot be read leaves the design-time values, and says so: the user's settings
// are there but not in use, and a save will not replace that file.
void frmMain::settingsLoad() {
    mSettingsPath = QString::fromStdString(files_.settingsWrite);
    mJournalPath = QString::fromStdString(files_.journal);
    const ProfileControls controls = profileControls();
    // A key the file lacks reads as the empty text; a box keeps its value for any text that no
    // box can show.
    const auto loaded = settings::loadProfile(files_.settingsRead, profileOf(controls),
                                              settings::MissingKey::ReadsEmpty, decimalSeparator());
    if (loaded.status == settings::LoadResult::Status::Loaded)
        showProfile(controls, loaded.profile);
    if (loaded.refused()) {
        const QString text = translated(says::kSettingsNotRead) + QStringLiteral("\r\n") +
                             outsideText(files_.settingsRead) + QStringLiteral("\r\n") +
                             outsideText(loaded.error);
        showOverWindow([this, text] { dialogs_.warning(this, text, translated(says::kTitle)); });
    }
}

ProfileControls frmMain::profileControls() const {
    return {txtOrvikR, txtOrvikG, chOrvik, txtPasswdLen, chUR, chDig, chSSim};
}

// The panel starts hidden: its fonts are set when it first opens, since every font the first
// frame does not draw costs a font engine at start-up.
void frmMain::setPanelFonts() {
    frSetup->setFont(verdanaFont(9, true));
    // The panel's own controls keep the default font, not the caption's; weight and size are
    // set explicitly, since a font only overrides what it sets.
    QFont plain = QApplication::font();
    plain.setBold(false);
    plain.setPointSizeF(QApplication::font().pointSizeF());
    for (QWidget* child : frSetup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setFont(plain);
    }
    for (QLineEdit* field : {txtOrvikR, txtOrvikG})
        field->setFont(courierFont(9.75, true));
}

void frmMain::lblSetup_Click() {
    if (mPanelOpen != 0) {
        if (!frSetup->testAttribute(Qt::WA_SetFont))
            setPanelFonts();
        lblSetup->setText(kCollapseHandle);
        lblSetup->setAccessibleName(translated(says::kHideSettings));
        // Only an open panel shows the readout, so only then is it worked out.
        strengthShown_ = true;
        showStrength();
        frSetup->show();
        outerWidth_.setTwips(kExpandedWidth);
    } else {
        lblSetup->setText(kExpandHandle);
        lblSetup->setAccessibleName(translated(says::kShowSettings));
        // A hidden panel is out of the keyboard's and the screen reader's way.
        if (frSetup->isAncestorOf(focusWidget()))
            lblSetup->setFocus(Qt::OtherFocusReason);
        frSetup->hide();
        strengthShown_ = false;
        outerWidth_.setTwips((lblSetup->width() + lblSetup->x()) * kTwipsPerPixel +
                             kCollapsedMargin);
    }
    mPanelOpen = static_cast<std::int16_t>(~mPanelOpen);
}

void frmMain::chOrvik_Click() {
    const bool on = settings::isOn(checkOf(chOrvik));
    frOrvik->setEnabled(on);
    chDig->setEnabled(!on);
    chSSim->setEnabled(!on);
}

// ---- Generating ----------------------------------------------------------------------------

void frmMain::cmdGenerate_Click() {
    if (!settings::isOn(checkOf(chOrvik))) {
        SimplyGenerator();
        return;
    }
    txtPasswdLen_LostFocus();
    const auto recipe = fieldsRecipe();
    if (!recipe)
        return;
    // In neighbourhood mode, as chOrvik says, the recipe is a neighbourhood builder.
    if (const generation::NeighbourhoodBuilder* neighbourhood = recipe->neighbourhood()) {
        mRadius = neighbourhood->settings().radius;
        mGroup = neighbourhood->settings().group;
    }
    generate(*recipe);
}

void frmMain::SimplyGenerator() {
    const auto recipe = fieldsRecipe();
    if (!recipe)
        return;
    setPasswordText(QString());
    release(mPassword);
    generate(*recipe);
}

std::optional<generation::Recipe> frmMain::fieldsRecipe() {
    auto made = generation::Recipe::of(profileOf(profileControls()), mKeyGrid, decimalSeparator());
    if (const auto* field = std::get_if<generation::Field>(&made)) {
        showFieldError(*field);
        return std::nullopt;
    }
    return std::get<generation::Recipe>(std::move(made));
}

// With the described draws, one a choice, so that the reseeds and draws follow the described
// sequence.
void frmMain::generate(const generation::Recipe& recipe) {
    mPasswordLength = static_cast<std::int16_t>(recipe.length());
    generation::DescribedChoices choices(draws_);
    std::string password;
    try {
        recipe.build(choices, password);
    } catch (const std::runtime_error& failure) {
        // The generator starts at the first password, and says why it cannot.
        platform::wipe(password);
        dialogs_.warning(this, QString::fromUtf8(failure.what()), translated(says::kTitle));
        return;
    }
    QString previous = std::exchange(mPassword, QString::fromStdString(password));
    platform::wipe(password);
    setPasswordText(mPassword);
    release(previous);
}

void frmMain::setPasswordText(const QString& text) {
    QString shown = txtPassword->text();
    txtPassword->setText(text);
    release(shown);
}

// What the next press of Generate would build, as the fields are now, the group cap included;
// a dash where it would build nothing.
void frmMain::showStrength() {
    if (!strengthShown_)
        return;
    const auto made =
        generation::Recipe::of(profileOf(profileControls()), mKeyGrid, decimalSeparator());
    std::optional<generation::Figures> figures;
    if (const auto* recipe = std::get_if<generation::Recipe>(&made))
        figures = recipe->figures();
    lblStrength->setText(QString::fromStdString(strengthReadout(figures)));
}

void frmMain::showFieldError(generation::Field field) {
    dialogs_.information(this, QString::fromStdString(generation::fieldMessage(field)),
                         translated(says::kRuleTitle));
}

// ---- The settings field rules --------------------------------------------------------------

void frmMain::txtPasswdLen_Change() {
    // Each replacement raises the Change again, so the rule nests inside itself as it should.
    class Field final : public generation::LengthField {
      public:
        explicit Field(frmMain& form) : form_(form) {}
        std::string text() const override { return form_.txtPasswdLen->text().toStdString(); }
        void replace(const std::string& text) override {
            form_.txtPasswdLen->setText(QString::fromStdString(text));
        }
        // A length from the settings file is refused before the window shows: the field
        // takes "6" at once, the box follows the window.
        void refuse() override {
            form_.showOverWindow([&form = form_] {
                form.dialogs_.information(&form, utf8(base::text(generation::kLengthRuleMessage)),
                                          translated(says::kRuleTitle));
            });
        }

      private:
        frmMain& form_;
    } field(*this);

    generation::runLengthRule(field, decimalSeparator());
    txtPasswdLen->setCursorPosition(static_cast<int>(txtPasswdLen->text().size()));
}

void frmMain::txtPasswdLen_LostFocus() {
    if (generation::groupExceedsLength(txtPasswdLen->text().toStdString(),
                                       txtOrvikG->text().toStdString(), decimalSeparator())) {
        txtOrvikG->setText(txtPasswdLen->text());
    }
}

void frmMain::vsR_Change() {
    txtOrvikR->setText(QString::number(vsR->value()));
}

void frmMain::vsG_Change() {
    txtOrvikG->setText(QString::number(vsG->value()));
}

// ---- The settings file ---------------------------------------------------------------------

void frmMain::cmdSaveSetup_Click() {
    const std::string path = mSettingsPath.toStdString();
    auto result = settings::prepareFolderFor(files_, path, platform::FileAccess::Keep);
    if (result)
        result = settings::saveProfile(path, profileOf(profileControls()));
    if (!result) {
        dialogs_.warning(this,
                         translated(says::kSettingsNotSaved) + QStringLiteral("\r\n") +
                             outsideText(path) + QStringLiteral("\r\n") + outsideText(result.error),
                         translated(says::kSaveSettings));
    }
}

// ---- The journal ---------------------------------------------------------------------------

void frmMain::cmdToJurnal_Click() {
    const QString password = txtPassword->text();
    if (password.isEmpty())
        return;
    if (lstJurnal->full()) {
        dialogs_.information(this, translated(says::kJournalFull).arg(journal::kMaxEntries),
                             translated(says::kTitle));
        return;
    }
    lstJurnal->append(password);
    txtPassword->setText(QString());
    // The entry holds the password now; the form keeps no copy of it.
    release(mPassword);
}

void frmMain::cmdClear_Click() {
    if (dialogs_.question(this, translated(says::kClearQuestion), windowTitle(),
                          Dialogs::Default::Yes))
        lstJurnal->clearZeroed();
}

void frmMain::cmdSaveB_Click() {
    QApplication::clipboard()->clear();
    // A script that reads the copied lines meets this system's line ends, not a stray CR.
    std::string text = lstJurnal->exportText(platform::textLineEnd());
    // The clipboard keeps its copy, as it must, until something else is copied.
    copyPrivately(QString::fromStdString(text));
    platform::wipe(text);
}

void frmMain::cmdSaveD_Click() {
    const std::string file = mJournalPath.toStdString();
    const QString path = outsideText(file);
    if (!journalWritten_) {
        if (const auto bytes = journal::replacedBytes(file)) {
            const QString question =
                translated(says::kReplaceQuestion)
                    .arg(QString::number(*bytes), path,
                         translated(lstJurnal->count() == 0 ? says::kReplaceByEmptyList
                                                            : says::kReplaceByList));
            if (!dialogs_.question(this, question, translated(says::kSaveTitle),
                                   Dialogs::Default::No)) {
                dialogs_.information(this,
                                     translated(says::kKeptMessage) + QStringLiteral("\r\n") + path,
                                     translated(says::kSaveTitle));
                return;
            }
        }
    }
    std::string text = lstJurnal->exportText("\r\n");
    const auto result = SaveToFile(text, mJournalPath);
    platform::wipe(text);
    if (result) {
        journalWritten_ = true;
        dialogs_.information(this, translated(says::kSavedMessage) + QStringLiteral("\r\n") + path,
                             translated(says::kSaveTitle));
    } else {
        dialogs_.warning(this,
                         translated(says::kNotSavedMessage) + QStringLiteral("\r\n") + path +
                             QStringLiteral("\r\n") + outsideText(result.error),
                         translated(says::kSaveTitle));
    }
}

platform::WriteResult frmMain::SaveToFile(const std::string& str, const QString& FileName) {
    return journal::exportJournal(files_, FileName.toStdString(), str);
}

}  // namespace orvik::window
