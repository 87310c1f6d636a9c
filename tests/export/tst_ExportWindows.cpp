// The Cabrillo and ADIF windows driven as the operator drives them: fields from the settings
// on every showing, the preview, saving, and a contact that stops the export.
#include "ADIF.h"
#include "AppFixture.h"
#include "Cabrillo.h"
#include "Log.h"
#include "QsoStore.h"
#include "SmallLog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The settings as the export windows read them: the [Directories] group holds the callsign, email,
// name, location, two of the four address lines and the soapbox that the expected texts below use.
const QByteArray kOptions = "[Directories]\nCALLSIGN=R1-123\nEMAIL=swl@example.org\nNAME=Ivan Petrov\n"
                            "LOCATION=RU\nADDRESS1=Nevsky 1\nADDRESS2=St Petersburg\nSOAPBOX=TNX\n";

// A file that cannot be opened reads as "(missing)", so a failing comparison shows that text
// instead of an empty array.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Splitting on '\n' turns a box of N lines into N strings, and an empty box gives one empty
// string.
QStringList lines(const QPlainTextEdit *box)
{
    return box->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

class ExportWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void cabrilloShowsSettingsAndScore();
    void cabrilloRefillsOnEveryShowing();
    void cabrilloTest();
    void cabrilloTestOnEmptyLog();
    void cabrilloSave();
    void cabrilloStopsOnBadContact();
    void cabrilloCallsignNamesTheFile();
    void adifShowsCallsign();
    void adifSave();
    void adifStopsOnBadDate();
    void unreadableSettingsAreNamed();
};

void ExportWindowsTest::cabrilloShowsSettingsAndScore()
{
    AppFixture fx;
    // The settings are written before the window is shown, since the fields are filled from them
    // when it shows.
    fx.writeFile("Options.ini", kOptions);
    Forms &f = fx.start();
    smalllog::fill(f.contest->store());
    // UpdateScore runs after the log is filled, so the score field Edit3 can show 7 for the small
    // log.
    f.Form1->UpdateScore();
    TForm3 *w = f.Form3;
    QCOMPARE(w->windowTitle(), QString("Cabrillo"));
    QCOMPARE(w->size(), QSize(790, 644));
    w->show();
    QCOMPARE(w->Edit2->text(), QString("R1-123"));
    QCOMPARE(w->Edit3->text(), QString("7"));
    QCOMPARE(w->Edit7->text(), QString("swl@example.org"));
    QCOMPARE(w->Edit5->text(), QString("Ivan Petrov"));
    QCOMPARE(w->Edit8->text(), QString("RU"));
    // Two address lines from the settings still give four lines in Memo2, the last two empty, one
    // for each ADDRESS tag.
    QCOMPARE(lines(w->Memo2), (QStringList{"Nevsky 1", "St Petersburg", "", ""}));
    QCOMPARE(w->Edit13->text(), QString("TNX"));
    // The fields the settings do not fill start as a new log's header.
    QCOMPARE(w->Edit1->text(), QString());
    QCOMPARE(w->ComboBox4->currentText(), QString());
    // The combo boxes come with fixed lists of 4, 7 and 4 entries, and the operator category box
    // starts with nothing chosen.
    QCOMPARE(w->ComboBox4->count(), 4);
    QCOMPARE(w->ComboBox1->count(), 7);
    QCOMPARE(w->ComboBox2->count(), 4);
    QCOMPARE(w->Edit12->text(), QString("SWL"));
    QCOMPARE(w->Edit9->text(), QString("ORVO log v1.0"));
    // CREATED-BY is shown but disabled, so its text cannot be edited.
    QVERIFY(!w->Edit9->isEnabled());
    // Before any preview the box holds only the first header line.
    QCOMPARE(w->Memo4->toPlainText(), QString("START-OF-LOG: 3.0"));
    QCOMPARE(lines(w->Memo1).size(), 5);
    for (const QString &line : lines(w->Memo1))
        QCOMPARE(line.size(), 79);
    // Gathers the text of every QLabel in the window, so each header tag below must appear as a
    // caption, colon included.
    const QStringList captions = [&] {
        QStringList c;
        for (const QLabel *l : w->findChildren<QLabel *>())
            c << l->text();
        return c;
    }();
    for (const char *tag : {"CONTEST:", "CALLSIGN:", "CATEGORY-OPERATOR:", "CATEGORY-BAND:", "CATEGORY-MODE:",
                            "CATEGORY-TRANSMITTER:", "CLAIMED-SCORE:", "CREATED-BY:", "EMAIL:", "NAME:",
                            "ADDRESS:", "LOCATION:", "SOAPBOX:"})
        QVERIFY2(captions.contains(tag), tag);
}

void ExportWindowsTest::cabrilloRefillsOnEveryShowing()
{
    AppFixture fx;
    // No settings file is written here, so the first showing finds an empty callsign.
    Forms &f = fx.start();
    // The main window's first display puts the score into its status bar.
    f.Form1->show();
    TForm3 *w = f.Form3;
    w->show();
    QCOMPARE(w->Edit2->text(), QString());
    // With an empty log the score field reads 0.
    QCOMPARE(w->Edit3->text(), QString("0"));
    w->Edit1->setText("RDXC");
    w->ComboBox1->setEditText("40M");
    // The contest, band and callsign are typed before closing.
    w->Edit2->setText("TYPED");
    w->close();

    // The settings change between showings, and four address lines now fill all of Memo2.
    fx.writeFile("Options.ini", "[Directories]\nCALLSIGN=UA1NEW\nADDRESS1=a\nADDRESS2=b\nADDRESS3=c\nADDRESS4=d\n");
    smalllog::fill(f.contest->store());
    f.Form1->UpdateScore();
    // The second showing reads the settings and the score again. The typed callsign gives way to
    // UA1NEW and the score becomes 7, while contest and band, which the settings do not fill, keep
    // what was typed.
    w->show();
    QCOMPARE(w->Edit2->text(), QString("UA1NEW"));
    QCOMPARE(w->Edit3->text(), QString("7"));
    QCOMPARE(lines(w->Memo2), (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(w->Edit1->text(), QString("RDXC"));
    QCOMPARE(w->ComboBox1->currentText(), QString("40M"));
}

void ExportWindowsTest::cabrilloTest()
{
    AppFixture fx;
    fx.writeFile("Options.ini", kOptions);
    Forms &f = fx.start();
    smalllog::fill(f.contest->store());
    f.Form1->UpdateScore();
    // Row 1 is the DL1ABC contact. The expected preview holds only that contact's QSO line, and
    // the cursor must still be on row 1 afterwards.
    f.contest->store().setCurrentRow(1);
    TForm3 *w = f.Form3;
    w->show();
    w->Edit1->setText("RDXC");
    // Index 0 of the operator category box is SINGLE-OP, as the preview shows.
    w->ComboBox4->setCurrentIndex(0);
    // BitBtn1 fills Memo4 with the header built from the fields, then the QSO line and END-OF-LOG.
    // CLAIMED-SCORE comes from the score field, and CATEGORY-BAND and CATEGORY-MODE stay empty
    // because nothing was chosen there.
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    QCOMPARE(lines(w->Memo4),
             (QStringList{"START-OF-LOG: 3.0", "CONTEST: RDXC", "CALLSIGN: R1-123", "CATEGORY-OPERATOR: SINGLE-OP",
                          "CATEGORY-BAND: ", "CATEGORY-MODE: ", "CATEGORY-TRANSMITTER: SWL", "CLAIMED-SCORE: 7",
                          "LOCATION: RU", "CREATED-BY: ORVO log v1.0", "EMAIL: swl@example.org",
                          "NAME: Ivan Petrov", "ADDRESS: Nevsky 1", "ADDRESS: St Petersburg", "ADDRESS: ",
                          "ADDRESS: ", "SOAPBOX: TNX",
                          "QSO:  7000 PH 2008-09-23 0715 DL1ABC        59  012    OK1XYZ        57        ",
                          "END-OF-LOG:"}));
    QCOMPARE(f.contest->store().currentRow(), 1);
    // A preview writes no file, not even the one the callsign would name.
    QVERIFY(!QFile::exists(fx.file("R1-123.cbr")));
    // Closing puts the preview back.
    w->close();
    QCOMPARE(w->Memo4->toPlainText(), QString("START-OF-LOG: 3.0"));
}

void ExportWindowsTest::cabrilloTestOnEmptyLog()
{
    AppFixture fx;
    fx.writeFile("Options.ini", kOptions);
    Forms &f = fx.start();
    TForm3 *w = f.Form3;
    w->show();
    // The answer object is made before the click that raises the message, and the message text
    // must mention the empty log.
    MessageBoxAnswer answer;
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    QVERIFY(answer.answered());
    QVERIFY2(answer.text().contains("empty"), qPrintable(answer.text()));
    // With no contact the preview stops after the header, with no QSO line and no END-OF-LOG.
    QCOMPARE(lines(w->Memo4).last(), QString("SOAPBOX: TNX"));
}

void ExportWindowsTest::cabrilloSave()
{
    AppFixture fx;
    fx.writeFile("Options.ini", kOptions);
    Forms &f = fx.start();
    smalllog::fill(f.contest->store());
    f.Form1->UpdateScore();
    // Row 0 is current when saving, and afterwards the cursor is on the last of the three rows.
    f.contest->store().setCurrentRow(0);
    TForm3 *w = f.Form3;
    w->show();
    w->Edit1->setText("RDXC");
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    // BitBtn2 saves into the program folder under the callsign, as R1-123.cbr.
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);

    const QByteArray cbr = contents(fx.file("R1-123.cbr"));
    // The file ends its lines in \r\n, while the preview box is read line by line on \n.
    QVERIFY2(cbr.startsWith("START-OF-LOG: 3.0\r\nCONTEST: RDXC\r\nCALLSIGN: R1-123\r\n"), cbr.constData());
    QVERIFY(cbr.contains("\r\nQSO: 28000 CW 2008-09-23 0711 UA1XYZ "));
    // The third contact's band 3.5 is written as " 3500", and its mode MFSK16 as DG.
    QVERIFY(cbr.contains("\r\nQSO:  3500 DG 2008-09-24 2359 R9ABC/P "));
    QVERIFY(cbr.endsWith("\r\nEND-OF-LOG:\r\n"));
    // 17 header lines (LOCATION included, since the settings give RU), 3 QSO lines and END-OF-LOG
    // make 21 line ends.
    QCOMPARE(cbr.count("\r\n"), 17 + 3 + 1);
    // A successful save hides the window and resets the preview to its first line.
    QVERIFY(!w->isVisible());
    QCOMPARE(w->Memo4->toPlainText(), QString("START-OF-LOG: 3.0"));
    QCOMPARE(f.contest->store().currentRow(), 2);

    // A second save replaces the file.
    w->show();
    w->Edit1->setText("CQWW");
    // Saving works without a preview click, and the new contest replaces the old file's content.
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    QVERIFY(contents(fx.file("R1-123.cbr")).contains("\r\nCONTEST: CQWW\r\n"));
}

void ExportWindowsTest::cabrilloStopsOnBadContact()
{
    AppFixture fx;
    fx.writeFile("Options.ini", kOptions);
    Forms &f = fx.start();
    QList<QsoRecord> contacts = smalllog::contacts();
    // A band with letters cannot become a frequency, so the second contact stops the save.
    contacts[1].QSOBand = "40M";
    smalllog::fill(f.contest->store(), contacts);
    f.contest->store().setCurrentRow(0);
    TForm3 *w = f.Form3;
    w->show();
    MessageBoxAnswer answer;
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    QVERIFY(answer.answered());
    // The message must name the failing contact by its date, time and call, and quote the bad
    // band.
    for (const QString &part : {contacts[1].data, QString("07:15"), QString("DL1ABC"), QString("40M")})
        QVERIFY2(answer.text().contains(part), qPrintable(answer.text()));
    // No file is written, the window stays open, and the cursor is left on the failing row 1.
    QVERIFY(!QFile::exists(fx.file("R1-123.cbr")));
    QVERIFY(w->isVisible());
    QCOMPARE(f.contest->store().currentRow(), 1);
}

void ExportWindowsTest::cabrilloCallsignNamesTheFile()
{
    // One window for every case.
    const struct {
        // What is typed into the callsign field after each showing.
        QString typed;
        QString file;      // empty: refused
        QString message;   // what the refusal names
    } cases[] = {
        {"", "", "CALLSIGN is empty"},   // no hidden ".cbr"
        {"   ", "", "CALLSIGN is empty"},
        {"DL/R1-123", "", "DL/R1-123"},  // a path to another folder
        {" r1-123 ", "R1-123.cbr", ""},
    };
    // No settings file is written, so the callsign field holds only what each case types.
    AppFixture fx;
    Forms &f = fx.start();
    smalllog::fill(f.contest->store());
    TForm3 *w = f.Form3;
    for (const auto &c : cases) {
        // The window is shown again for every case, because a refusal leaves it open and a save
        // hides it.
        w->show();
        w->Edit2->setText(c.typed);
        MessageBoxAnswer answer;
        QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
        // Hidden entries are listed, and the pattern DL is included, so a stray ".cbr" file or a
        // DL folder made by the slash case would show up.
        const QStringList written =
            QDir(fx.folder()).entryList({"*.cbr", ".cbr", "DL"}, QDir::AllEntries | QDir::Hidden);
        if (c.file.isEmpty()) {
            QVERIFY(answer.answered());
            QVERIFY2(answer.text().contains(c.message), qPrintable(answer.text()));
            QVERIFY(w->isVisible());
            QCOMPARE(written, QStringList());
            continue;
        }
        // An accepted callsign is trimmed and upper-cased before it names the file, so " r1-123 "
        // writes R1-123.cbr with no message; CONTEST is empty because nothing was typed there.
        QVERIFY2(!answer.answered(), qPrintable(answer.text()));
        QCOMPARE(written, QStringList{c.file});
        QVERIFY(contents(fx.file(c.file)).startsWith("START-OF-LOG: 3.0\r\nCONTEST: \r\nCALLSIGN: R1-123\r\n"));
    }
}

void ExportWindowsTest::adifShowsCallsign()
{
    AppFixture fx;
    fx.writeFile("Options.ini", kOptions);
    Forms &f = fx.start();
    TForm5 *w = f.Form5;
    QCOMPARE(w->windowTitle(), QString("ADIF"));
    QCOMPARE(w->size(), QSize(195, 121));
    QCOMPARE(w->Label1->text(), QString("Your Call"));
    // The '&' that marks the shortcut key is removed before the button text is compared.
    QCOMPARE(w->Button1->text().remove('&'), QString("Save ADIF"));
    w->show();
    // Edit1 is filled from CALLSIGN in the settings on every showing, so the text typed before
    // closing is replaced.
    QCOMPARE(w->Edit1->text(), QString("R1-123"));
    w->Edit1->setText("TYPED");
    w->close();
    fx.writeFile("Options.ini", "[Directories]\nCALLSIGN=UA1NEW\n");
    w->show();
    QCOMPARE(w->Edit1->text(), QString("UA1NEW"));
}

void ExportWindowsTest::adifSave()
{
    AppFixture fx;
    fx.writeFile("Options.ini", kOptions);
    Forms &f = fx.start();
    smalllog::fill(f.contest->store());
    f.contest->store().setCurrentRow(0);
    TForm5 *w = f.Form5;
    w->show();
    // The ADIF call is not trimmed: the trailing blank stays in the file name and in OPERATOR,
    // whose length 7 counts it.
    w->Edit1->setText("R1-123 ");
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    const QByteArray adi = contents(fx.file("R1-123 .adi"));
    QVERIFY2(adi.startsWith("<PROGRAMID:8>ORVO log\r\n<PROGRAMVERSION:3>1.0\r\n<ADIF_VER:3>2.0\r\n<EOH>\r\n"
                            "<OPERATOR:7>R1-123 <CALL:6>UA1XYZ<QSO_DATE:8>20080923"),
             adi.constData());
    // There is one <EOR> line per contact, three in all, and the cursor ends on the last row, as
    // after a Cabrillo save.
    QCOMPARE(adi.count("<EOR>\r\n"), 3);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.contest->store().currentRow(), 2);

    // An empty call would name a hidden ".adi".
    w->show();
    w->Edit1->clear();
    MessageBoxAnswer answer;
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    QVERIFY(answer.answered());
    // The refusal names the empty callsign, and no hidden ".adi" file appears.
    QVERIFY2(answer.text().contains("callsign that names the file is empty"), qPrintable(answer.text()));
    QVERIFY(!QFile::exists(fx.file(".adi")));
    QVERIFY(w->isVisible());
}

void ExportWindowsTest::adifStopsOnBadDate()
{
    AppFixture fx;
    fx.writeFile("Options.ini", kOptions);
    Forms &f = fx.start();
    QList<QsoRecord> contacts = smalllog::contacts();
    // Only the third contact's date is unreadable, so the ADIF export stops on row 2 and leaves
    // the cursor there.
    contacts[2].data = "someday";
    smalllog::fill(f.contest->store(), contacts);
    f.contest->store().setCurrentRow(0);
    TForm5 *w = f.Form5;
    w->show();
    MessageBoxAnswer answer;
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    QVERIFY(answer.answered());
    // The message names the bad date text and the time and call of that contact.
    for (const char *part : {"someday", "23:59", "R9ABC/P"})
        QVERIFY2(answer.text().contains(part), qPrintable(answer.text()));
    QVERIFY(!QFile::exists(fx.file("R1-123.adi")));
    QVERIFY(w->isVisible());
    QCOMPARE(f.contest->store().currentRow(), 2);
}

void ExportWindowsTest::unreadableSettingsAreNamed()
{
    AppFixture fx;
    Forms &f = fx.start();
    smalllog::fill(f.contest->store());
    // A directory named Options.ini makes the settings unreadable while the path still exists.
    QVERIFY(QDir(fx.folder()).mkdir("Options.ini"));
    // The message must show the path with native separators.
    const QString path = QDir::toNativeSeparators(QDir(fx.folder()).absoluteFilePath("Options.ini"));
    // Both export windows are shown in turn, and each must warn when shown and still stay open.
    for (QWidget *w : {static_cast<QWidget *>(f.Form3), static_cast<QWidget *>(f.Form5)}) {
        MessageBoxAnswer answer;
        w->show();
        // QTRY_VERIFY keeps processing events until the box is answered or the timeout runs out,
        // so a message raised after show() returns is still caught.
        QTRY_VERIFY(answer.answered());
        QVERIFY2(answer.text().contains(path) && answer.text().contains("cannot be used"), qPrintable(answer.text()));
        QVERIFY(w->isVisible());
        w->close();
    }
    // Nothing is saved under an empty callsign.
    {
        // Showing the window again brings up the same warning, which is answered here before the
        // save click.
        MessageBoxAnswer told;
        f.Form3->show();
        QTRY_VERIFY(told.answered());
    }
    MessageBoxAnswer refusal;
    // With the settings unreadable the callsign field stays empty, so the save is refused.
    QTest::mouseClick(f.Form3->BitBtn2, Qt::LeftButton);
    QTRY_VERIFY(refusal.answered());
    QVERIFY2(refusal.text().contains("CALLSIGN is empty"), qPrintable(refusal.text()));
    // No .cbr file, visible or hidden, is left in the folder.
    QCOMPARE(QDir(fx.folder()).entryList({"*.cbr", ".cbr"}, QDir::Files | QDir::Hidden), QStringList());
}

// QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(ExportWindowsTest)
#include "tst_ExportWindows.moc"
