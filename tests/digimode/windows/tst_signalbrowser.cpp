// The signal browser window on the six-station recording played through the engine: a row
// for each station at its carrier with its text and its calls marked; a click on a row
// tunes the main channel there. Opened from the decoder window's menu and by its key.
#include "AppFixture.h"
#include "DecoderWindows.h"
#include "Engine.h"
#include "Log.h"
#include "MMVARI.h"
#include "RecordingText.h"
#include "SignalBrowserWindow.h"
#include "SignalBrowsing.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextDocumentFragment>

#include <cmath>

namespace {

const QString kFolder = QStringLiteral(ORVO_SOURCE_DIR "/tests/digimode/recordings/multi");

struct Station {
    double carrierHz;
    QString mode;
    QString text;
};

// The stations as the recording's README tells them.
QList<Station> stations()
{
    QFile f(kFolder + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString table = QString::fromUtf8(f.readAll());
    static const QRegularExpression row(
        QStringLiteral("^\\| (\\d+) Hz \\| BPSK, ([\\d.]+) baud \\|[^|]*\\|[^|]*\\| ([^|]+?) \\|$"),
        QRegularExpression::MultilineOption);
    QList<Station> found;
    for (auto it = row.globalMatch(table); it.hasNext();) {
        const auto m = it.next();
        found << Station{m.captured(1).toDouble(), m.captured(2) == QLatin1String("62.5") ? "BPSK63" : "BPSK31",
                         m.captured(3)};
    }
    return found;
}

} // namespace

class SignalBrowserTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;

private slots:
    void initTestCase() { decodertest::isolateSoundServer(); }
    void init() { fx = std::make_unique<AppFixture>(); }
    void cleanup() { fx.reset(); }

    void sixStationsInRows()
    {
        const QList<Station> sent = stations();
        QCOMPARE(sent.size(), 6);
        Forms &forms = fx->start();
        TForm4 *f4 = forms.Form4;
        f4->show();
        QVERIFY(QTest::qWaitForWindowExposed(f4));
        QCOMPARE(f4->SignalBrowser1->text().remove('&'), QString("Signal Browser"));
        QTest::keyClick(f4, Qt::Key_B, Qt::ControlModifier);
        SignalBrowserWindow *browser = f4->SignalBrowser;
        QVERIFY(browser->isVisible());

        QSignalSpy ended(f4->MMVARI, &TMMVARI::OnWaveFileEnd);
        QVERIFY(f4->MMVARI->openWaveFile(kFolder + QStringLiteral("/six-signals.wav"), false));
        QVERIFY(ended.wait(120000));
        f4->MMVARI->browsing().flush();
        QCoreApplication::processEvents();

        QTableWidget *grid = browser->Grid;
        QCOMPARE(grid->rowCount(), 6);
        for (int r = 0; r < grid->rowCount(); ++r) {
            const double hz = grid->item(r, SignalBrowserWindow::Frequency)->text().section(' ', 0, 0).toDouble();
            const auto station = std::find_if(sent.begin(), sent.end(),
                                              [hz](const Station &s) { return std::abs(s.carrierHz - hz) <= 3.0; });
            QVERIFY2(station != sent.end(), qPrintable(QString::number(hz)));
            QCOMPARE(grid->item(r, SignalBrowserWindow::Mode)->text(), station->mode);
            auto *label = qobject_cast<QLabel *>(grid->cellWidget(r, SignalBrowserWindow::Text));
            const QString text = QTextDocumentFragment::fromHtml(label->text()).toPlainText().trimmed();
            QVERIFY2(testsignal::editDistance(text, station->text) <= 2, qPrintable(text));
            // Its calls are marked, ready for a click.
            static const QRegularExpression call(QStringLiteral("\\b([A-Z]{1,2}\\d[A-Z]{1,3})\\b"));
            const auto m = call.match(station->text);
            if (m.hasMatch() && text.contains(m.captured(1)))
                QVERIFY2(label->text().contains(QStringLiteral("href=\"call:%1\"").arg(m.captured(1))),
                         qPrintable(label->text()));
        }

        // A click on a row tunes the main channel there, in the station's mode.
        const int last = grid->rowCount() - 1;
        const QRect cell = grid->visualItemRect(grid->item(last, SignalBrowserWindow::Frequency));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        const double hz = grid->item(last, SignalBrowserWindow::Frequency)->text().section(' ', 0, 0).toDouble();
        QCOMPARE(f4->MMVARI->ChannelCarrier(0), int(hz));
        QCOMPARE(f4->MMVARI->ChannelMode(0), QString("bpsk"));

        // Closed, it costs nothing and forgets.
        browser->close();
        QVERIFY(!f4->MMVARI->browsing().isActive());
    }
};

QTEST_MAIN(SignalBrowserTest)
#include "tst_signalbrowser.moc"
