// Starts the game: one window, no files but the settings.
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>
#include <QString>
#include <QTranslator>
#include <cstdio>

#include "assets/assets.h"
#include "ui/command_line.h"
#include "ui/main_window.h"
#include "ui/platform_guard.h"
#include "ui/translation.h"
#include "vuvoza_config.h"

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    // One catalogue for the whole run, chosen from the player's languages
    // before anything is said.
    QTranslator translator;
    std::optional<vuvoza::CodedDeal> code;
    vuvoza::LoadCatalogue(translator, vuvoza::ChooseCatalogue(QLocale::system().uiLanguages()));
    {
        // The command line is answered without a display, and a translated
        // text is looked up through the application object: a plain core one
        // here, gone again before the window's is made.
        const QCoreApplication commandLine(argc, argv);
        QCoreApplication::installTranslator(&translator);
        if (const std::optional<int> status = vuvoza::HandleCommandLine(argc, argv)) return *status;
        code = vuvoza::ReadDealCode(argc, argv);
    }
    // Asked while Qt opens the platform and the window is built; settled,
    // without a wait, before anything is first shown.
    vuvoza::SessionBusCheck sessionBus;
    const auto settleBus = [&sessionBus] {
        if (const std::optional<std::string> unanswered = sessionBus.Settle())
            std::fprintf(stderr,
                         "vuvoza: the session bus %s did not answer at start: the game runs "
                         "without it, and without a screen reader's view of the board\n",
                         unanswered->c_str());
    };
    // Qt aborts with several lines of advice when no platform can be opened;
    // the guard turns that into one line and status 1.
    vuvoza::PlatformGuard guard;
    vuvoza::MainWindow::RoundDesktopScale();
    // The window's own menu bar always: a global menu would take it out of
    // the fixed-size window, and asking the session bus whether one is there
    // waits on the bus before the first paint, for as long as a hung bus
    // takes.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Qt takes its own options out of argv here; what is left is ignored.
    QApplication app(argc, argv);
    guard.Opened();
    QCoreApplication::installTranslator(&translator);
    vuvoza::SayIgnoredArguments(argc, argv);
    QApplication::setOrganizationName(u"Vuvoza"_s);
    QApplication::setApplicationName(u"Vuvoza"_s);
    QApplication::setApplicationVersion(QLatin1StringView(VUVOZA_VERSION));
    // Wayland finds the window's icon through the desktop file of this name.
    QGuiApplication::setDesktopFileName(QLatin1StringView(VUVOZA_APP_ID));

    QString error;
    std::optional<vuvoza::Surface> sheet = vuvoza::LoadSpriteSheet(u":/chara.gif"_s, &error);
    if (!sheet) {
        const QString message =
            QCoreApplication::translate("Startup", "The sprite sheet could not be loaded: %1")
                .arg(error);
        std::fprintf(stderr, "vuvoza: %s\n", qPrintable(message));
        settleBus();
        QMessageBox::critical(nullptr, u"Vuvoza"_s, message);
        return 2;
    }

    vuvoza::MainWindow window(std::move(*sheet));
    // Shared with the dialogs and message boxes: the window's own icon, not a
    // second decoding of the pictures.
    QApplication::setWindowIcon(window.windowIcon());
    // Quit and the close button end the program at once, an open About
    // dialog and a running animation included.
    QObject::connect(&window, &vuvoza::MainWindow::closed, &app, [] { QCoreApplication::exit(0); });
    // In place of the solved first deal, once prepared.
    if (code) window.PlayCode(*code);
    // The first show asks about accessibility, and with that Qt connects to
    // the bus.
    settleBus();
    window.show();
    return QApplication::exec();
}
