// Callsigns in the decoder window's received text: marked as they arrive by what the log
// says of them on the current band and mode, into the main window's fields with one click,
// and marked anew when the log, the band or the mode changes. The double-click's word menu
// stays as it was.
#include "AppFixture.h"
#include "CallMarks.h"
#include "Channel.h"
#include "DecoderWindows.h"
#include "Engine.h"
#include "Log.h"
#include "MMVARI.h"
#include "PskModulator.h"
#include "QsoStore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

const QColor kPink(248, 121, 164);

QsoRecord contact(const QString &heard, const QString &worked, const QString &band)
{
    QsoRecord r;
    r.call1 = heard;
    r.call2 = worked;
    r.QSOBand = band;
    r.mode = "BPSK31";
    r.nr1 = "1";
    return r;
}

} // namespace

class CallMarksTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;
    TForm1 *f1 = nullptr;
    TForm4 *f4 = nullptr;

    void startShown()
    {
        {
            QsoStore store(fx->file(QsoStore::defaultFileName()));
            store.append(contact("UA1ABC", "UA3CCC", "14"));
            store.append(contact("DL1ABC", "OH2BH", "7"));
        }
        Forms &forms = fx->start();
        f1 = forms.Form1;
        f4 = forms.Form4;
        f1->show();
        f4->show();
        QVERIFY(QTest::qWaitForWindowExposed(f4));
    }

    void receive(const QString &text)
    {
        for (QChar c : text)
            emit f4->MMVARI->OnRxChar(0, QString(c), c.unicode());
    }

    // The format of the first occurrence of text in the received text.
    QTextCharFormat formatOf(const QString &text)
    {
        QTextCursor at = f4->RxPanel->document()->find(text);
        if (at.isNull())
            return {};
        QTextCursor inside(f4->RxPanel->document());
        inside.setPosition(at.selectionStart() + 1);
        return inside.charFormat();
    }

    QPoint pointOf(const QString &text)
    {
        QTextCursor at = f4->RxPanel->document()->find(text);
        at.setPosition(at.selectionStart() + 2);
        return f4->RxPanel->cursorRect(at).center() + QPoint(2, 0);
    }

private slots:
    void initTestCase() { decodertest::isolateSoundServer(); }
    void init() { fx = std::make_unique<AppFixture>(); }
    void cleanup() { fx.reset(); }

    // A call decoded by the engine that is already in the log shows the main window's
    // duplicate colour; a click puts it into the heard call, which turns pink as if typed.
    void decodedDuplicateIntoTheLog()
    {
        startShown();
        QCOMPARE(f1->lbMode->text(), QString("BPSK31"));
        testsignal::PskSignal signal;
        signal.carrierHz = 1000.0;
        std::vector<float> audio = testsignal::modulatePsk("\rCQ TEST DE UA1ABC UA1ABC K\r", signal);
        testsignal::addNoise(audio, 10.0, 7);
        const std::vector<float> after = testsignal::silence(4.0);
        audio.insert(audio.end(), after.begin(), after.end());
        f4->MMVARI->setChannelCarrier(0, 1000);
        for (std::size_t i = 0; i < audio.size(); i += 2048)
            f4->MMVARI->feed(audio.data() + i, std::min<std::size_t>(2048, audio.size() - i));
        QVERIFY2(f4->RxPanel->toPlainText().contains("DE UA1ABC UA1ABC K"), qPrintable(f4->RxPanel->toPlainText()));

        const QTextCharFormat mark = formatOf("UA1ABC");
        QCOMPARE(mark.anchorHref(), QString("call:UA1ABC"));
        QCOMPARE(mark.background().color(), kPink);
        QVERIFY(formatOf("TEST").anchorHref().isEmpty());

        QTest::mouseClick(f4->RxPanel->viewport(), Qt::LeftButton, {}, pointOf("UA1ABC"));
        QTRY_COMPARE(f1->Edit1->text(), QString("UA1ABC"));
        QCOMPARE(f1->Edit1->palette().color(QPalette::Base), kPink);
        QCOMPARE(f1->StatusPanel[2]->text(), QString("Heard 1"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f1->Edit3));
    }

    // What each kind of word is marked as on 14 MHz BPSK31.
    void marksByTheLog_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QColor>("background");
        QTest::newRow("heard here") << "UA1ABC" << "call:UA1ABC" << kPink;
        QTest::newRow("worked elsewhere: duplicate") << "OH2BH" << "call:OH2BH" << kPink;
        QTest::newRow("heard on 7 MHz") << "DL1ABC" << "call:DL1ABC" << CallMarks::colourOf(CallStanding::Elsewhere);
        QTest::newRow("new, lower case") << "ja1xyz" << "call:JA1XYZ" << QColor();
        QTest::newRow("report") << "599" << "" << QColor();
        QTest::newRow("not yet complete") << "SP5XYZ" << "" << QColor();
    }
    void marksByTheLog()
    {
        QFETCH(QString, word);
        QFETCH(QString, link);
        QFETCH(QColor, background);
        startShown();
        receive("UA1ABC de OH2BH DL1ABC ja1xyz 599 SP5XYZ");
        const QTextCharFormat mark = formatOf(word);
        QCOMPARE(mark.anchorHref(), link);
        QCOMPARE(mark.hasProperty(QTextFormat::BackgroundBrush) ? mark.background().color() : QColor(), background);
    }

    // Shift+click: the worked call. A double-click keeps its menu and picks nothing by itself.
    void shiftClickAndDoubleClick()
    {
        startShown();
        receive("JA1XYZ DE DL1ABC K\r");
        QTest::mouseClick(f4->RxPanel->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOf("JA1XYZ"));
        QTRY_COMPARE(f1->Edit2->text(), QString("JA1XYZ"));
        QVERIFY(f1->Edit1->text().isEmpty());

        QTest::mouseDClick(f4->RxPanel->viewport(), Qt::LeftButton, {}, pointOf("DL1ABC"));
        QVERIFY(f4->PopupMenu2->isVisible());
        QCOMPARE(f4->PickedWord, QString("DL1ABC"));
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(f1->Edit1->text().isEmpty());
        f4->PopupMenu2->hide();
    }

    // The marks follow the log, the band and the mode.
    void marksFollowLogBandAndMode()
    {
        startShown();
        receive("UA1ABC JA1XYZ K\r");
        QVERIFY(!formatOf("JA1XYZ").hasProperty(QTextFormat::BackgroundBrush));
        fx->contest().save({"JA1XYZ", "599", "7", "UA9AAA", "599", "8"});
        QCOMPARE(formatOf("JA1XYZ").background().color(), kPink);
        fx->contest().setBand("21");
        QCOMPARE(formatOf("UA1ABC").background().color(), CallMarks::colourOf(CallStanding::Elsewhere));
        fx->contest().setBand("14");
        QCOMPARE(formatOf("UA1ABC").background().color(), kPink);
        fx->contest().setMode("RTTY");
        QCOMPARE(formatOf("UA1ABC").background().color(), CallMarks::colourOf(CallStanding::Elsewhere));
    }
};

QTEST_MAIN(CallMarksTest)
#include "tst_callmarks.moc"
