// The check partial panel of the main window: while a call field is typed in, the calls of
// MASTER.SCP and of the log that contain its text; those already logged here in the duplicate
// colour. Up and Down choose one, Enter or a click takes it into the field.
#pragma once

#include <QGroupBox>

class Contest;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class CheckPartialPanel : public QGroupBox {
    Q_OBJECT
public:
    // The most calls listed: the panel's height, and the keystroke stays cheap.
    static constexpr int kLimit = 40;

    // Follows the call fields given (the heard and the worked call).
    CheckPartialPanel(Contest &contest, const QList<QLineEdit *> &fields, QWidget *parent = nullptr);

    QListWidget *list() const { return list_; }
    QLabel *note() const { return note_; }

    // Lists the calls for the field's text.
    void follow(QLineEdit *field);
    // Takes the chosen call, or the first when none is chosen, into the field last followed.
    void pick(QListWidgetItem *item = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int step);

    Contest &contest_;
    QListWidget *list_;
    QLabel *note_;
    QLineEdit *field_ = nullptr;
    bool more_ = false;
};
