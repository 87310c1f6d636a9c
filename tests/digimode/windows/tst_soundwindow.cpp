// The Sound window: the decoder engine's sound device, chosen at once and not kept.
#include "AppFixture.h"
#include "DecoderWindows.h"
#include "Engine.h"
#include "MMVARI.h"
#include "Sound.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// f4 and f8 are re-pointed by each start(), which choiceIsNotKept calls twice within one test.
class SoundWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;
    TForm4 *f4 = nullptr;
    TForm8 *f8 = nullptr;

    void start()
    {
        Forms &forms = fx->start();
        f4 = forms.Form4;
        f8 = forms.Form8;
    }

private slots:
    void initTestCase() { decodertest::isolateSoundServer(); }
    void init() { fx = std::make_unique<AppFixture>(); }
    void cleanup() { fx.reset(); }

    void layout()
    {
        start();
        QCOMPARE(f8->windowTitle(), QString("Sound"));
        QVERIFY(f8->width() >= 200 && f8->height() >= 115);
        // Equal minimum and maximum sizes make the window a fixed size. The box lists twelve IDs,
        // from -1 to 10.
        QCOMPARE(f8->minimumSize(), f8->maximumSize());
        QCOMPARE(f8->ComboBox1->count(), 12);
        QCOMPARE(f8->ComboBox1->itemText(0), QString("-1"));
        QCOMPARE(f8->ComboBox1->itemText(11), QString("10"));
        QVERIFY(f8->Memo1->isReadOnly());
        QCOMPARE(f8->Memo1->toPlainText().split('\n'),
                 QStringList({"-1  Windows default", "0   First soundcard", "1   Second soundcard", ""}));
        // Every line whole, without wrapping or scrolling.
        f8->show();
        QVERIFY(QTest::qWaitForWindowExposed(f8));
        const QFontMetrics text(f8->Memo1->font());
        // Each memo line must be narrower than the viewport so that it does not wrap, and three
        // lines must fit in its height, so no scrolling is needed.
        for (const QString &line : f8->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts))
            QVERIFY2(text.horizontalAdvance(line) < f8->Memo1->viewport()->width(), qPrintable(line));
        QVERIFY(3 * text.lineSpacing() <= f8->Memo1->viewport()->height());
        QVERIFY(f8->rect().contains(f8->Memo1->geometry()));
    }

    void pickTakesEffectAtOnce()
    {
        start();
        f8->show();
        QCOMPARE(f8->ComboBox1->currentText(), QString("-1"));
        // A pick sets the engine's sound ID at once, with no OK step.
        QVERIFY(decodertest::pick(f8->ComboBox1, "0"));
        QCOMPARE(f4->MMVARI->strSoundID(), QString("0"));
        f8->close();
        QVERIFY(!f8->isVisible());
        // Text written while the window is closed is replaced on the next show by the engine's
        // current ID, which is 0.
        f8->ComboBox1->setCurrentText("5");
        f8->show();
        QCOMPARE(f8->ComboBox1->currentText(), QString("0"));
    }

    // Each keystroke sends the whole edit text to the engine unchecked: 1, then 10, then even 10x.
    void typedTextGoesOnUnchecked()
    {
        start();
        f8->show();
        f8->ComboBox1->lineEdit()->clear();
        QCOMPARE(f4->MMVARI->strSoundID(), QString("-1"));
        QTest::keyClick(f8->ComboBox1->lineEdit(), '1');
        QCOMPARE(f4->MMVARI->strSoundID(), QString("1"));
        QTest::keyClick(f8->ComboBox1->lineEdit(), '0');
        QCOMPARE(f4->MMVARI->strSoundID(), QString("10"));
        QTest::keyClicks(f8->ComboBox1->lineEdit(), "x");
        QCOMPARE(f4->MMVARI->strSoundID(), QString("10x"));
    }

    void choiceIsNotKept()
    {
        start();
        f8->show();
        QVERIFY(decodertest::pick(f8->ComboBox1, "2"));
        f8->close();
        // The second start brings the engine back to -1 and not to the picked 2, because nothing
        // keeps the choice.
        start();
        QCOMPARE(f4->MMVARI->strSoundID(), QString("-1"));
        f8->show();
        QCOMPARE(f8->ComboBox1->currentText(), QString("-1"));
    }
};

QTEST_MAIN(SoundWindowTest)
#include "tst_soundwindow.moc"
