#include "app/main_window.h"
#include "app/qt_texts.h"
#include "core/globals.h"
#include "platform/paths.h"
#include "platform/trace.h"

#include <QApplication>
#include <QScreen>

#include <csignal>
#include <filesystem>

int main(int argc, char** argv)
{
    // A file that outgrows its limit is a failed write to report, not the end of the program.
    std::signal(SIGXFSZ, SIG_IGN);

    const QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    displayBitCount = QApplication::primaryScreen()->depth();

    std::optional<std::string> projectFile;
    if (std::error_code ignored; argc > 1)
        projectFile = std::filesystem::absolute(argv[1], ignored);
    if (!enterProgramFolder()) {
        trace("The program folder cannot be entered; check KORVANITE_HOME.");
        return 1;
    }

    selectLanguage(storedLanguage());
    const auto qtTexts = installQtTexts(languageIndex);

    SQMainWindow mainWindow(projectFile, std::make_unique<SQSplashWindow>());

    // The start-up window and notices come and go before the main window first shows.
    QApplication::setQuitOnLastWindowClosed(false);
    mainWindow.onClosed = [] { QApplication::exit(); };
    return QApplication::exec();
}
