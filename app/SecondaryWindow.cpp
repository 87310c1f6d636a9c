/*
 * Shared behaviour of the secondary windows: placement on the first showing, its position saved on
 * each hide, dialog-like Esc and Enter, and a per-showing action whose errors go to the error
 * display. The accept button, cancel action, anchor and keep-clear function are only stored by
 * their setters and read later in the event handlers, so they take effect only if set before the
 * first showing or key press.
 */
#include "SecondaryWindow.h"

#include "ErrorDisplay.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShowEvent>

SecondaryWindow::SecondaryWindow(Forms &forms, const QString &objectName, const QString &caption,
                                 QWidget *parent)
    : QWidget(parent, Qt::Window), forms(forms), contest(*forms.contest)
{
    setObjectName(objectName);
    setWindowTitle(caption);
}

void SecondaryWindow::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void SecondaryWindow::bringUp()
{
    errordisplay::run([this] {
        show();
        raise();
        activateWindow();
    });
}

void SecondaryWindow::setDialogKeys(QAbstractButton *accept, std::function<void()> cancel)
{
    accept_ = accept;
    cancel_ = std::move(cancel);
}

void SecondaryWindow::keyPressEvent(QKeyEvent *event)
{
    // A field that takes the key (a text box's new line, an open list) never passes it here.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        errordisplay::run([this] { cancel_ ? cancel_() : void(close()); });
        return;
    }
    if (plain && accept_ && accept_->isEnabled() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        accept_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SecondaryWindow::opensBeside(const QWidget *anchor, std::function<QRect()> keepClear)
{
    anchor_ = anchor;
    keepClear_ = std::move(keepClear);
}

void SecondaryWindow::showEvent(QShowEvent *event)
{
    // Placement runs once; later showings keep where the window was left.
    if (!placed_) {
        placed_ = true;
        windowplacement::restore(this, anchor_, keepClear_ ? keepClear_() : QRect());
    }
    // A spontaneous show comes from the window system, as when the window is restored from the
    // task bar, and does not rerun the showing work.
    if (!event->spontaneous() && showing_)
        errordisplay::run(showing_);
    QWidget::showEvent(event);
}

void SecondaryWindow::hideEvent(QHideEvent *event)
{
    windowplacement::save(this);
    QWidget::hideEvent(event);
}
