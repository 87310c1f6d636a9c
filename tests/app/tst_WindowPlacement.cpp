// Where windows open: whole on the screen, and the receive window beside the main one.
#include "WindowPlacement.h"

#include <QTest>

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void keptWholeOnTheScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("at");
        const QRect screen(0, 0, 1024, 768);
        QTest::newRow("inside stays") << QRect(100, 50, 555, 600) << QPoint(100, 50);
        QTest::newRow("off the right edge") << QRect(900, 50, 631, 480) << QPoint(393, 50);
        QTest::newRow("off the bottom") << QRect(10, 700, 555, 600) << QPoint(10, 168);
        QTest::newRow("off the top left") << QRect(-300, -40, 200, 100) << QPoint(0, 0);
        QTest::newRow("saved on a screen now gone") << QRect(1900, 1100, 200, 100) << QPoint(824, 668);
        QTest::newRow("taller than the screen: title bar stays on it") << QRect(50, 100, 300, 900) << QPoint(50, 0);
    }
    void keptWholeOnTheScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QPoint, at);
        QCOMPARE(windowplacement::inside(frame, QRect(0, 0, 1024, 768)), at);
    }

    // The receive window (631 x 480) beside a main window of 555 x 600 whose entry fields take
    // its lower right part.
    void receiveWindowBesideTheMainOne_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("mainWindow");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("room on the right") << QRect(0, 0, 1280, 1024) << QPoint(0, 0) << QPoint(555, 0);
        QTest::newRow("room only on the left") << QRect(0, 0, 1280, 1024) << QPoint(700, 20) << QPoint(69, 20);
        QTest::newRow("second screen") << QRect(1280, 0, 1920, 1080) << QPoint(1300, 100) << QPoint(1855, 100);
        // 1024 x 768 holds no two such windows side by side: a corner clear of the entry.
        QTest::newRow("small screen, main window centred") << QRect(0, 0, 1024, 768) << QPoint(234, 84) << QPoint(393, 0);
        QTest::newRow("small screen, main window at the right") << QRect(0, 0, 1024, 768) << QPoint(469, 0) << QPoint(0, 0);
        QTest::newRow("small screen, no corner clear: the least covered")
            << QRect(0, 0, 1024, 768) << QPoint(0, 0) << QPoint(393, 0);
    }
    void receiveWindowBesideTheMainOne()
    {
        QFETCH(QRect, screen);
        QFETCH(QPoint, mainWindow);
        QFETCH(QPoint, at);
        const QRect main(mainWindow, QSize(555, 600));
        const QRect entry(main.left() + 260, main.top() + 400, 290, 180);
        QCOMPARE(windowplacement::beside(main, entry, QSize(631, 480), screen), at);
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "tst_WindowPlacement.moc"
