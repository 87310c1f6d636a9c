// The signal browser: one row for every PSK signal the engine finds in the passband, with
// its frequency, mode, S/N and the last line of its text, callsigns marked and one click
// from the log. A click on a row tunes the main channel there.
#pragma once

#include "SignalBrowser.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QWidget>

class CallMarks;
class QLabel;
class QTableWidget;
class TMMVARI;

class SignalBrowserWindow : public QWidget {
    Q_OBJECT
public:
    SignalBrowserWindow(TMMVARI &engine, CallMarks &marks, QWidget *parent = nullptr);

    QTableWidget *Grid;
    enum Column { Frequency, Mode, Snr, Text };
    // Rows fade to grey when their signal has been silent this long, and go when the
    // engine forgets it.
    static constexpr int kFadeSeconds = 8;

signals:
    // A marked call clicked in a row's text (worked: with Shift).
    void callPicked(const QString &call, bool worked);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Row {
        digimode::BrowsedSignal signal;
        QString line;       // the line being received
        QString lastLine;   // the one before, shown while the new one is empty
        QElapsedTimer heard;
        QLabel *text = nullptr;
    };
    void onFound(const digimode::BrowsedSignal &signal);
    void onCharacter(const digimode::BrowsedSignal &signal, int c);
    void onGone(const digimode::BrowsedSignal &signal);
    void showRow(Row &row);
    void fade();
    void tuneTo(int gridRow);
    int gridRowOf(int id) const;

    TMMVARI &engine_;
    CallMarks &marks_;
    QHash<int, Row> rows_;
    QTimer fadeTimer_;
};
