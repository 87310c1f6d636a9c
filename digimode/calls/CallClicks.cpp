/*
 * Lets a single left click on a marked callsign in a received-text box pick it. The filter watches
 * the box's viewport: a press remembers its point, and a release close to that point on a call
 * link starts a single-shot wait of one double-click interval. A double click in that time stops
 * the wait, so picked is emitted only when the wait runs out.
 */
#include "CallClicks.h"

#include "CallMarks.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>

CallClicks::CallClicks(QPlainTextEdit &box)
    : QObject(&box)
    , box_(box)
{
    wait_.setSingleShot(true);
    connect(&wait_, &QTimer::timeout, this, [this] { emit picked(call_, worked_); });
    // The viewport, not the box, gets the mouse events; tracking delivers moves without a held
    // button, so the cursor can change over links.
    box_.viewport()->installEventFilter(this);
    box_.viewport()->setMouseTracking(true);
}

bool CallClicks::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressedAt_ = static_cast<QMouseEvent *>(event)->position().toPoint();
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        // A drag selects text; only a click picks.
        if (mouse->button() != Qt::LeftButton
            || (at - pressedAt_).manhattanLength() >= QApplication::startDragDistance())
            break;
        call_ = CallMarks::callOfLink(box_.anchorAt(at));
        worked_ = mouse->modifiers().testFlag(Qt::ShiftModifier);
        if (!call_.isEmpty())
            wait_.start(QApplication::doubleClickInterval());
        break;
    }
    case QEvent::MouseButtonDblClick:
        wait_.stop();
        break;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        box_.viewport()->setCursor(CallMarks::callOfLink(box_.anchorAt(at)).isEmpty() ? Qt::IBeamCursor
                                                                                     : Qt::PointingHandCursor);
        break;
    }
    default:
        break;
    }
    // Returning false lets the box handle every event as usual, so selection and its double-click
    // word-taking keep working.
    return false;
}
