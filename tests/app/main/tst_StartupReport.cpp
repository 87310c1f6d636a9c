// What start-up could not load is told once, in one message naming each file (and line), before
// the first contact: the prefix tables, Russia.dom and Options.ini.
#include "AppFixture.h"
#include "Log.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class StartupReportTest : public QObject {
    Q_OBJECT
private slots:
    void oneMessage_data();
    void oneMessage();
    void damagedLineFillsNothing();
};

void StartupReportTest::oneMessage_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QByteArray>("russiaDom");   // empty: as the build wrote it
    QTest::addColumn<bool>("settingsFolder");    // Options.ini is a folder
    QTest::addColumn<QStringList>("named");      // empty: no message at all
    QTest::newRow("all sound") << QStringList{} << QByteArray() << false << QStringList{};
    QTest::newRow("Russia.dom missing") << QStringList{"Russia.dom"} << QByteArray() << false
                                        << QStringList{"Russia.dom", "is missing"};
    QTest::newRow("Russia.dom with a cut line") << QStringList{} << QByteArray("UA1A SP\nUA1B S\n") << false
                                                << QStringList{"Russia.dom line 2: \"UA1B S\""};
    QTest::newRow("with the prefix tables' message")
        << QStringList{"Russia.dom", "Province.xml"} << QByteArray() << false
        << QStringList{"country lookup", "Province.xml", "oblast fill", "Russia.dom"};
    QTest::newRow("Options.ini cannot be read") << QStringList{} << QByteArray() << true
                                                << QStringList{"Options.ini", "cannot be used"};
}

void StartupReportTest::oneMessage()
{
    QFETCH(QStringList, removed);
    QFETCH(QByteArray, russiaDom);
    QFETCH(bool, settingsFolder);
    QFETCH(QStringList, named);
    AppFixture fx;
    for (const QString &name : removed)
        QVERIFY(QFile::remove(fx.file(name)));
    if (!russiaDom.isEmpty())
        fx.writeFile("Russia.dom", russiaDom);
    if (settingsFolder)
        QVERIFY(QDir(fx.folder()).mkdir("Options.ini"));

    MessageBoxAnswer first;
    TForm1 *f = fx.start().Form1;
    f->show();
    QTest::qWait(200);
    QCOMPARE(first.answered(), !named.isEmpty());
    for (const QString &part : named)
        QVERIFY2(first.text().contains(part), qPrintable(first.text()));
    // Once: nothing more follows, neither now nor when the operator starts typing.
    MessageBoxAnswer second;
    f->RDRC2->trigger();
    f->Edit1->setText("UA1ABC");
    QTest::qWait(200);
    QVERIFY2(!second.answered(), qPrintable(second.text()));
}

void StartupReportTest::damagedLineFillsNothing()
{
    AppFixture fx;
    // The first line lost its code's second letter; read as it stands, it would give "S".
    fx.writeFile("Russia.dom", "UA1A S\nUA2 KA\n");
    MessageBoxAnswer answer;
    TForm1 *f = fx.start().Form1;
    f->show();
    QTRY_VERIFY(answer.answered());
    f->RDRC2->trigger();
    f->Edit1->setText("UA1ABC");
    QCOMPARE(f->mPrefix->text(), QString("UA1A"));
    QCOMPARE(f->Edit3->text(), QString());
}

QTEST_MAIN(StartupReportTest)
#include "tst_StartupReport.moc"
