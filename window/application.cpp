// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <exception>

#include "generation/random.h"
#include "platform/clock.h"
#include "platform/files.h"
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

void setUpApplication(QApplication& app) {
    QAccessible::installFactory(ClickableLabel::accessibleFactory);
    // Set explicitly, so that a desktop theme cannot change the look or the font.
    QApplication::setStyle(new FlatStyle);
    QApplication::setFont(defaultFont());
    QApplication::setWindowIcon(programIcon());
    // Docks and Wayland compositors match the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVIK_APP_ID));

    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QStringLiteral(":/i18n")))
        QApplication::installTranslator(translator);
}

int runOrvik(int argc, char** argv, const std::function<void(frmMain&)>& beforeShow) {
    QApplication app(argc, argv);
    setUpApplication(app);
    MessageBoxDialogs dialogs;
    try {
        platform::SystemClock clock;
        generation::SecureRandom random;
        frmMain window(
            {random, clock, dialogs, settings::locateFiles(platform::programDirectory())});
        if (beforeShow)
            beforeShow(window);
        window.show();
        window.activateWindow();
        return QApplication::exec();
    } catch (const std::exception& error) {
        dialogs.warning(nullptr, QString::fromUtf8(error.what()),
                        QStringLiteral("Генератор Orvik-паролей"));
        return 1;
    }
}

}  // namespace orvik::window
