// A single click on a marked callsign of a received-text box picks it for the log; a double
// click stays the word-taking of the box (the single click waits to see that none follows).
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QPlainTextEdit;

class CallClicks : public QObject {
    Q_OBJECT
public:
    explicit CallClicks(QPlainTextEdit &box);

signals:
    // worked: the click came with Shift, for the worked station.
    void picked(const QString &call, bool worked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit &box_;
    QTimer wait_;
    QPoint pressedAt_;
    QString call_;
    bool worked_ = false;
};
