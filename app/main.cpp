// The ORVO Contest Logger: creates, checks or repairs the log on request, or opens it and runs
// the windows.
#include "Contest.h"
#include "ErrorDisplay.h"
#include "Forms.h"
#include "Log.h"
#include "LogCommands.h"
#include "QuitOnSignal.h"
#include "QsoStore.h"
#include "WholeFile.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

namespace {

// Off unless asked for (QT_LOGGING_RULES="orvo.start.debug=true"): tells a script that starts
// the logger when its main window is up.
Q_LOGGING_CATEGORY(lcStart, "orvo.start", QtInfoMsg)

const char *const kUsage =
    "Usage: orvo [--create-log | --check-log | --repair-log | --help]\n"
    "  (no option)    open orvocontestlog.mdb in the current directory and run the logger\n"
    "  --create-log   create an empty orvocontestlog.mdb in the current directory if none\n"
    "                 exists; an existing log is left as it is\n"
    "  --check-log    check orvocontestlog.mdb for damage; exit status 0 sound, 1 damaged\n"
    "  --repair-log   keep a damaged orvocontestlog.mdb as orvocontestlog.mdb.damaged-<UTC date\n"
    "                 and time> and write a new log with every contact that can be read\n";

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (argc == 2) {
        const QString option = QString::fromLocal8Bit(argv[1]);
        if (option == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const QHash<QString, int (*)(const QString &)> commands{
            {QStringLiteral("--create-log"), &logcommands::createLog},
            {QStringLiteral("--check-log"), &logcommands::checkLog},
            {QStringLiteral("--repair-log"), &logcommands::repairLog},
        };
        const auto command = commands.constFind(option);
        if (command == commands.cend()) {
            std::fprintf(stderr, "orvo: unknown option %s\n%s", argv[1], kUsage);
            return 2;
        }
        // The log's commands open no window, so they run where no display is.
        QCoreApplication app(argc, argv);
        return (*command)(QsoStore::defaultFileName());
    }

    // A write past the file size limit then fails as a full disk does, and is reported.
    wholefile::failOversizedWrites();
    GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ORVO"));
    QApplication::setApplicationName(QStringLiteral("ORVO Contest Logger"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // The core first: a log that cannot be opened stops the start before any window exists.
    std::unique_ptr<Contest> contest;
    std::unique_ptr<Windows> windows;
    try {
        contest = std::make_unique<Contest>();
        windows = std::make_unique<Windows>(*contest);
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("ORVO Contest Logger v1.1"), QString::fromUtf8(e.what()));
        return 1;
    }
    windows->forms.Form1->show();
    quitonsignal::install(windows->forms.Form1);
    QTimer::singleShot(0, [] { qCDebug(lcStart, "main window up"); });
    return app.exec();
}
