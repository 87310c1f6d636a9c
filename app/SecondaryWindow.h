// Base of every window beside the main one: created once at start, hidden until shown,
// hidden again (never destroyed) by its close box, its position kept between runs.
#pragma once

#include "Forms.h"

#include <QWidget>
#include <functional>

class QAbstractButton;

class SecondaryWindow : public QWidget {
    Q_OBJECT
public:
    SecondaryWindow(Forms &forms, const QString &objectName, const QString &caption,
                    QWidget *parent = nullptr);

    // A fixed-size window of this client area, not resizable by dragging.
    void setClientSize(int width, int height);

    // Shows the window in front of the others, non-modal; a shown one comes to the front.
    // What its showing throws is shown in the error display.
    void bringUp();

    // Keys as in a dialog: Enter that no field takes clicks accept (when given), Esc runs
    // cancel (by default: the window closes). Every secondary window closes on Esc.
    void setDialogKeys(QAbstractButton *accept, std::function<void()> cancel = {});

    // Where it opens the first time, until the operator moves it: beside `anchor`, and where
    // the screen is too small for both, clear of the part of it that `keepClear` gives (in
    // screen coordinates).
    void opensBeside(const QWidget *anchor, std::function<QRect()> keepClear);

protected:
    // What each new showing of the window does first (its FormShow: data read afresh). A window
    // coming back from the task bar is not a new showing. An error it throws is shown, and the
    // window opens all the same with what it could fill.
    void setShowing(std::function<void()> work) { showing_ = std::move(work); }

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    Forms &forms;
    Contest &contest;

private:
    std::function<void()> showing_;
    QAbstractButton *accept_ = nullptr;
    std::function<void()> cancel_;
    const QWidget *anchor_ = nullptr;
    std::function<QRect()> keepClear_;
    bool placed_ = false;
};
