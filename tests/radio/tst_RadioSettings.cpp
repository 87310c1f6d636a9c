// Options.ini's section "Radio": what reads as no radio, what is refused, and that writing it
// leaves the rest of the file, and the file of an operator without a radio, as they were.
#include "OptionsIni.h"
#include "RadioSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Needed so RadioSettings can be a QTest data column and be fetched back out of it.
Q_DECLARE_METATYPE(RadioSettings)

namespace {

// A missing file reads as "(missing)", so a comparison with it fails and shows why.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Overwrites the file. A failed open returns from this helper only.
void put(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class RadioSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<RadioSettings>("settings");
        QTest::addColumn<QString>("problem");
        // Rows below show that the section and key names are read without regard to case, the port
        // is trimmed, and an empty Model or Rate reads as 0. A value that is not a whole number
        // gives default settings and a problem naming the key.
        QTest::newRow("no section") << QByteArray("[Directories]\nCALLSIGN=R1\n") << RadioSettings{} << "";
        QTest::newRow("serial rig") << QByteArray("[Radio]\nModel=1035\nPort=/dev/ttyUSB0\nRate=38400\n")
                                    << RadioSettings{1035, "/dev/ttyUSB0", 38400} << "";
        QTest::newRow("network rig, default speed") << QByteArray("[radio]\nmodel=2\nport= localhost:4532 \nRate=\n")
                                                    << RadioSettings{2, "localhost:4532", 0} << "";
        QTest::newRow("empty model") << QByteArray("[Radio]\nModel=\nPort=/dev/ttyS0\n")
                                     << RadioSettings{0, "/dev/ttyS0", 0} << "";
        QTest::newRow("model not a number") << QByteArray("[Radio]\nModel=FT-991\nPort=/dev/ttyS0\n") << RadioSettings{}
                                            << "section \"Radio\": Model \"FT-991\" is not a whole number";
        QTest::newRow("negative speed") << QByteArray("[Radio]\nModel=1\nRate=-9600\n") << RadioSettings{}
                                        << "section \"Radio\": Rate \"-9600\" is not a whole number";
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(RadioSettings, settings);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        put(dir.filePath("Options.ini"), file);
        const radiosettings::Read r = radiosettings::read(OptionsIni(dir.filePath("Options.ini")));
        QCOMPARE(r.settings, settings);
        // An expected problem is matched as a substring of the reported one.
        QVERIFY2(problem.isEmpty() ? r.problem.isEmpty() : r.problem.contains(problem), qPrintable(r.problem));
    }

    void writeKeepsTheRest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Options.ini");
        // The hand comment and the other sections must survive the write. The Radio section is
        // appended at the end.
        put(path, "; by hand\n[Directories]\nCALLSIGN=R1\n\n[Waterfall]\n1=10\n");
        OptionsIni ini(path);
        radiosettings::write(ini, {2, "localhost:4532", 0});
        const QByteArray text = contents(path);
        for (const char *kept : {"; by hand\n", "[Directories]\nCALLSIGN=R1\n", "[Waterfall]\n1=10\n"})
            QVERIFY2(text.contains(kept), text.constData());
        // A rate of 0 is written as an empty value.
        QVERIFY2(text.endsWith("[Radio]\nModel=2\nPort=localhost:4532\nRate=\n"), text.constData());
        // Turned off again: the section says so.
        OptionsIni again(path);
        // Writing default settings to a file that has a Radio section empties its three keys, and
        // they read back as no radio.
        radiosettings::write(again, {});
        QVERIFY(contents(path).endsWith("[Radio]\nModel=\nPort=\nRate=\n"));
        QCOMPARE(radiosettings::read(OptionsIni(path)).settings, RadioSettings{});
    }

    void noRadioLeavesTheFileAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Options.ini");
        OptionsIni none(path);
        // With no Radio section in the file, writing no radio creates no file and changes no
        // existing one. Model 0 counts as no radio even with a port and rate.
        radiosettings::write(none, {});
        QVERIFY(!QFile::exists(path));
        put(path, "[Directories]\nCALLSIGN=R1\n");
        OptionsIni some(path);
        radiosettings::write(some, {0, "/dev/ttyUSB0", 9600});
        QCOMPARE(contents(path), QByteArray("[Directories]\nCALLSIGN=R1\n"));
    }
};

// No widgets are used, so the test runs without a GUI.
QTEST_GUILESS_MAIN(RadioSettingsTest)
#include "tst_RadioSettings.moc"
