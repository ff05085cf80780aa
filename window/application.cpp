// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QTranslator>

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/said.h"
#include "generation/random/random.h"
#include "orvik/config.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/output.h"
#include "settings/locations.h"
#include "window/clickable_label.h"
#include "window/dialogs.h"
#include "window/flat_style.h"
#include "window/fonts.h"
#include "window/frm_main.h"
#include "window/pictures.h"

// A static Qt carries every plugin the program uses, so it must load none from disk: a planted
// library in a folder it searched would run as the user (scripts/windows-deps builds it so).
#ifdef QT_STATIC
static_assert(!QT_CONFIG(library), "a static Qt must be built without loading libraries");
#endif

namespace orvik::window {

void useLanguage(QApplication& app, std::string_view language) {
    base::useLanguage(language);
    const QString name =
        QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size()));
    // The window's own texts, and Qt's (a text field's menu, the standard buttons: "Да", "Нет"),
    // each from its catalogue of the language: the source language has no window catalogue.
    for (const QString& catalogue : {QStringLiteral("window"), QStringLiteral("qtbase")}) {
        const QString kept = QStringLiteral("orvik-") + catalogue;
        delete app.findChild<QTranslator*>(kept, Qt::FindDirectChildrenOnly);
        auto* translator = new QTranslator(&app);
        translator->setObjectName(kept);
        if (translator->load(catalogue + QLatin1Char('_') + name, QStringLiteral(":/i18n")))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }
}

void setUpApplication(QApplication& app, std::string_view language) {
    QAccessible::installFactory(ClickableLabel::accessibleFactory);
    // Set explicitly, so that a desktop theme cannot change the look or the font.
    QApplication::setStyle(new FlatStyle);
    QApplication::setFont(defaultFont());
    QApplication::setWindowIcon(programIcon());
    // Docks and Wayland compositors match the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVIK_APP_ID));
    useLanguage(app, language);
}

namespace {

// What the program says on the command line, before Qt runs, in the words of base/said.h.
namespace says {
constexpr base::Said kUsage = base::said(
    "Использование: orvik\n"
    "Открывает окно «Генератор Orvik-паролей». Параметров окно не принимает; пароли в командной "
    "строке даёт orvik-gen (orvik-gen --help).\n");
constexpr base::Said kNoDisplay = base::said(
    "orvik: окно не открыть: не найден дисплей, на котором его можно показать (X11 или "
    "Wayland)");
}  // namespace says

// What the program answers on the command line without opening the window: usage or version.
std::optional<std::string> commandLineAnswer(int argc, char** argv) {
    const std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--help" || arguments[i] == "-h")
            return std::string(base::text(says::kUsage));
        if (arguments[i] == "--version" || arguments[i] == "-V")
            return std::string("orvik " ORVIK_VERSION "\n");
    }
    return std::nullopt;
}

// While the application starts, Qt's messages are about its platform, in English; the one that
// matters, a fatal one, is that no display could be opened. It is said in the program's own
// language, and the
// program ends with status 1 rather than an abort.
void startUpMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg)
        return;
    platform::writeErrorLine(std::string(base::text(says::kNoDisplay)));
    std::_Exit(1);
}

// Out of line: the output's buffer, 64 kB, would be in runOrvik's frame, whose every page the
// stack-clash protection touches at every start.
[[gnu::noinline]] int answer(const std::string& text) {
    platform::useParentConsole();
    platform::StandardOutput out;
    out.write(text);
    return out.flush() ? 0 : 1;
}

}  // namespace

int runOrvik(int argc, char** argv, const std::function<void(frmMain&)>& beforeShow) {
    const std::string_view language = base::chooseLanguage(platform::userLanguages());
    base::useLanguage(language);
    if (const auto text = commandLineAnswer(argc, argv))
        return answer(*text);
    const QtMessageHandler usual = qInstallMessageHandler(startUpMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(usual);
    setUpApplication(app, language);
    MessageBoxDialogs dialogs;
    try {
        platform::SystemClock clock;
        generation::DeferredSecureRandom random;
        frmMain window(
            {random, clock, dialogs, settings::locateFiles(platform::programDirectory())});
        if (beforeShow)
            beforeShow(window);
        window.show();
        window.activateWindow();
        return QApplication::exec();
    } catch (const std::exception& error) {
        dialogs.warning(nullptr, QString::fromUtf8(error.what()), frmMain::title());
        return 1;
    }
}

}  // namespace orvik::window
