// Where the program folder is: beside the executable, or the folder the installed launcher
// names in ORVO_PROGRAM_FOLDER; a test's own folder before both.
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

class ProgramFolderTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        qunsetenv("ORVO_PROGRAM_FOLDER");
        programfolder::setPath(QString());
    }

    void whereTheFolderIs()
    {
        const QString beside = QCoreApplication::applicationDirPath() + '/';
        QCOMPARE(programfolder::path(), beside);
        qputenv("ORVO_PROGRAM_FOLDER", "/home/op/.local/share/orvo");
        QCOMPARE(programfolder::file("Options.ini"), QString("/home/op/.local/share/orvo/Options.ini"));
        programfolder::setPath("/tmp/test-folder");
        QCOMPARE(programfolder::path(), QString("/tmp/test-folder/"));
        programfolder::setPath(QString());
        qputenv("ORVO_PROGRAM_FOLDER", "");
        QCOMPARE(programfolder::path(), beside);
    }
};

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "tst_ProgramFolder.moc"
