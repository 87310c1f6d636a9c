/*
 * Chooses and keeps where top-level windows appear, stored per object name in the per-user
 * settings. restore() works with the frame, the window plus a title bar and borders measured from
 * another shown window, and turns it back into inner geometry at the end. A saved place wins;
 * failing that, the frame goes beside a visible anchor, else centred on a screen. Each result lies
 * within one screen's available area as far as the frame fits.
 */
#include "WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace windowplacement {

namespace {

QString key(const QWidget *window)
{
    // Windows sharing an object name share one saved place.
    return QStringLiteral("windows/%1/pos").arg(window->objectName());
}

// A window about to be shown has no frame yet; one already on the screen (the main window)
// tells what the window manager adds: title bar and borders.
QMargins frameMargins(const QWidget *window)
{
    for (const QWidget *shown : QApplication::topLevelWidgets()) {
        if (shown == window || !shown->isVisible() || !shown->isWindow())
            continue;
        const QRect frame = shown->frameGeometry(), inner = shown->geometry();
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    }
    return {4, 30, 4, 4};   // none shown yet: a usual title bar and border
}

QRect availableAt(const QPoint &point)
{
    const QScreen *screen = QApplication::screenAt(point);
    // A point on no screen, such as a place saved on a monitor no longer attached, falls back to
    // the primary screen.
    return (screen ? screen : QApplication::primaryScreen())->availableGeometry();
}

} // namespace

QPoint inside(const QRect &frame, const QRect &available)
{
    // Available 0 to 1919, a frame 300 wide at x 1800: min(1800, 1620) gives 1620; a frame 2000
    // wide gives min(1800, -80) and then max(0, -80) = 0, so its left edge stays on the screen.
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

QPoint beside(const QRect &anchor, const QRect &keepClear, const QSize &size, const QRect &available)
{
    const QPoint right(anchor.right() + 1, anchor.top());
    const QPoint left(anchor.left() - size.width(), anchor.top());
    for (const QPoint &at : {right, left})
        if (available.contains(QRect(at, size)))
            return at;
    const QRect corners[] = {
        QRect(QPoint(available.right() + 1 - size.width(), available.top()), size),
        QRect(QPoint(available.left(), available.top()), size),
        QRect(QPoint(available.right() + 1 - size.width(), available.bottom() + 1 - size.height()), size),
        QRect(QPoint(available.left(), available.bottom() + 1 - size.height()), size),
    };
    // The overlap's area is the measure; min_element keeps the first of equal ones, so with an
    // empty keepClear the top right corner is taken.
    auto covered = [&keepClear](const QRect &r) {
        const QRect over = r.intersected(keepClear);
        return qint64(over.width()) * over.height();
    };
    const QRect *best = std::min_element(std::begin(corners), std::end(corners),
                                         [&](const QRect &a, const QRect &b) { return covered(a) < covered(b); });
    return inside(*best, available);
}

void restore(QWidget *window, const QWidget *anchor, const QRect &keepClear)
{
    const QMargins margins = frameMargins(window);
    const QSize frameSize = window->size().grownBy(margins);
    QPoint frameAt;
    const QVariant saved = QSettings().value(key(window));
    if (saved.isValid()) {
        // The saved point picks the screen, so a place on a second monitor stays on that monitor.
        frameAt = inside(QRect(saved.toPoint(), frameSize), availableAt(saved.toPoint()));
    } else if (anchor && anchor->isVisible()) {
        const QRect anchorFrame = anchor->frameGeometry();
        frameAt = beside(anchorFrame, keepClear, frameSize, availableAt(anchorFrame.center()));
    } else {
        const QWidget *mainWindow = anchor ? anchor : QApplication::activeWindow();
        const QRect available = availableAt(mainWindow ? mainWindow->geometry().center() : QPoint());
        QRect frame(QPoint(), frameSize);
        frame.moveCenter(available.center());
        frameAt = inside(frame, available);
    }
    // A window not yet mapped has no frame for move() to place; its inside goes where the frame
    // leaves it.
    window->setGeometry(QRect(frameAt + QPoint(margins.left(), margins.top()), window->size()));
}

void save(const QWidget *window)
{
    // For a window, pos() is the frame's top-left, the same point restore() reads back as frameAt.
    QSettings().setValue(key(window), window->pos());
}

} // namespace windowplacement
