#include "SecondaryWindow.h"

#include "ErrorDisplay.h"
#include "WindowPlacement.h"

#include <QShowEvent>

SecondaryWindow::SecondaryWindow(Forms &forms, const QString &objectName, const QString &caption,
                                 QWidget *parent)
    : QWidget(parent, Qt::Window), forms(forms), contest(*forms.contest)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    windowplacement::restore(this);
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

void SecondaryWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && showing_)
        errordisplay::run(showing_);
    QWidget::showEvent(event);
}

void SecondaryWindow::hideEvent(QHideEvent *event)
{
    windowplacement::save(this);
    QWidget::hideEvent(event);
}
