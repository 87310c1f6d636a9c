/*
 * While shown, lists each signal the engine's browsing reports, one grid row per signal id,
 * ordered by carrier when the row is added. A row shows frequency, mode label, S/N and the latest
 * line of text, with callsigns turned into links. rows_ holds each signal's state by id, and
 * gridRowOf finds its grid row through the id stored in the Frequency item, so both must gain and
 * lose entries together. Hiding stops browsing and empties both. A one-second timer greys rows not
 * heard lately, and a click tunes channel 0 to that row's signal.
 */
#include "SignalBrowserWindow.h"

#include "CallMarks.h"
#include "Engine.h"
#include "ModeLabel.h"
#include "SignalBrowsing.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString modeOf(const digimode::BrowsedSignal &s)
{
    // This string is both the engine mode tuneTo sets and the input to ModeLabelText; for example,
    // "bpsk" at 31.25 baud shows as "BPSK31".
    return QString::fromStdString(s.quadrature ? "qpsk" : "bpsk");
}

} // namespace

SignalBrowserWindow::SignalBrowserWindow(TMMVARI &engine, CallMarks &marks, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , engine_(engine)
    , marks_(marks)
{
    setObjectName(QStringLiteral("SignalBrowser"));
    setWindowTitle(QStringLiteral("Signal Browser"));
    Grid = new QTableWidget(0, 4, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Frequency"), QStringLiteral("Mode"), QStringLiteral("S/N"),
                                     QStringLiteral("Text")});
    Grid->verticalHeader()->hide();
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setSectionResizeMode(Text, QHeaderView::Stretch);
    Grid->setColumnWidth(Frequency, 80);
    Grid->setColumnWidth(Mode, 80);
    Grid->setColumnWidth(Snr, 60);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Grid);
    resize(720, 360);

    SignalBrowsing &browsing = engine_.browsing();
    connect(&browsing, &SignalBrowsing::found, this, &SignalBrowserWindow::onFound);
    connect(&browsing, &SignalBrowsing::character, this, &SignalBrowserWindow::onCharacter);
    connect(&browsing, &SignalBrowsing::gone, this, &SignalBrowserWindow::onGone);
    // A click anywhere in a row tunes to it; the column does not matter.
    connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int) { tuneTo(row); });
    // When the marked calls change, every row is drawn again so its links follow.
    connect(&marks_, &CallMarks::marksChanged, this, [this] {
        for (Row &row : rows_)
            showRow(row);
    });
    connect(&fadeTimer_, &QTimer::timeout, this, &SignalBrowserWindow::fade);
    // The timer runs whether or not the window is shown; while it is hidden, rows_ is empty and
    // fade does nothing.
    fadeTimer_.start(1000);
}

void SignalBrowserWindow::showEvent(QShowEvent *event)
{
    engine_.browsing().setActive(true);
    QWidget::showEvent(event);
}

// Nobody looks: the engine stops browsing, and forgets what it found.
void SignalBrowserWindow::hideEvent(QHideEvent *event)
{
    engine_.browsing().setActive(false);
    rows_.clear();
    Grid->setRowCount(0);
    QWidget::hideEvent(event);
}

int SignalBrowserWindow::gridRowOf(int id) const
{
    // Linear search that relies on every grid row having a Frequency item holding its id, which
    // onFound sets before any other lookup.
    for (int r = 0; r < Grid->rowCount(); ++r)
        if (Grid->item(r, Frequency)->data(Qt::UserRole).toInt() == id)
            return r;
    return -1;
}

void SignalBrowserWindow::onFound(const digimode::BrowsedSignal &signal)
{
    // operator[] makes a new Row for an unknown id. A repeat report for a known id resets its text
    // but keeps its grid row, label and place, even if the carrier has moved.
    Row &row = rows_[signal.id];
    row.signal = signal;
    row.line.clear();
    row.lastLine.clear();
    row.heard.start();
    if (gridRowOf(signal.id) < 0) {
        // By frequency, as on the waterfall.
        int at = 0;
        // The new row goes before the first row whose carrier is not lower. For example, with rows
        // at 800 and 1500 Hz, a signal at 1000 Hz lands at index 1.
        while (at < Grid->rowCount() && Grid->item(at, Frequency)->data(Qt::UserRole + 1).toDouble() < signal.carrierHz)
            ++at;
        Grid->insertRow(at);
        for (int column : {Frequency, Mode, Snr})
            Grid->setItem(at, column, new QTableWidgetItem);
        Grid->item(at, Frequency)->setData(Qt::UserRole, signal.id);
        row.text = new QLabel;
        row.text->setTextFormat(Qt::RichText);
        row.text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // Shift held at the moment of the click makes the pick go to the worked call instead of
        // the heard call.
        connect(row.text, &QLabel::linkActivated, this, [this](const QString &href) {
            const QString call = CallMarks::callOfLink(href);
            if (!call.isEmpty())
                emit callPicked(call, QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
        });
        Grid->setCellWidget(at, Text, row.text);
    }
    showRow(row);
}

void SignalBrowserWindow::onCharacter(const digimode::BrowsedSignal &signal, int c)
{
    const auto it = rows_.find(signal.id);
    if (it == rows_.end())
        return;
    Row &row = *it;
    // A character updates only carrier and S/N; mode and baud stay as onFound reported them.
    row.signal.carrierHz = signal.carrierHz;
    row.signal.snrDb = signal.snrDb;
    row.heard.start();
    // Code 13 ends a line, keeping it as lastLine only if it is not blank; 8 removes the last
    // character; any other code is appended as one UTF-16 unit.
    if (c == 13) {
        if (!row.line.trimmed().isEmpty())
            row.lastLine = row.line;
        row.line.clear();
    } else if (c == 8) {
        row.line.chop(1);
    } else {
        row.line += QChar(char16_t(c));
    }
    showRow(row);
}

void SignalBrowserWindow::onGone(const digimode::BrowsedSignal &signal)
{
    rows_.remove(signal.id);
    const int r = gridRowOf(signal.id);
    if (r >= 0)
        Grid->removeRow(r);
}

void SignalBrowserWindow::showRow(Row &row)
{
    const int r = gridRowOf(row.signal.id);
    if (r < 0)
        return;
    // Rounded to whole hertz, so 1000.6 shows as "1001 Hz". The exact carrier goes into UserRole +
    // 1 for ordering new rows.
    Grid->item(r, Frequency)->setText(QStringLiteral("%1 Hz").arg(std::lround(row.signal.carrierHz)));
    Grid->item(r, Frequency)->setData(Qt::UserRole + 1, row.signal.carrierHz);
    Grid->item(r, Mode)->setText(ModeLabelText(modeOf(row.signal), row.signal.baud));
    Grid->item(r, Snr)->setText(QStringLiteral("%1 dB").arg(std::lround(row.signal.snrDb)));
    // The last line, however long: its end is what came last.
    const QString line = row.line.trimmed().isEmpty() ? row.lastLine : row.line;
    row.text->setText(marks_.markedHtml(line.right(120)));
}

void SignalBrowserWindow::fade()
{
    for (const Row &row : std::as_const(rows_)) {
        const int r = gridRowOf(row.signal.id);
        if (r < 0)
            continue;
        // A row counts as silent once more than kFadeSeconds have passed since its last report or
        // character. The next character makes it dark again at the following tick.
        const bool silent = row.heard.elapsed() > kFadeSeconds * 1000;
        const QColor ink = silent ? palette().color(QPalette::Disabled, QPalette::Text) : palette().color(QPalette::Text);
        for (int column : {Frequency, Mode, Snr})
            Grid->item(r, column)->setForeground(ink);
        row.text->setEnabled(!silent);
    }
}

void SignalBrowserWindow::tuneTo(int gridRow)
{
    const int id = Grid->item(gridRow, Frequency)->data(Qt::UserRole).toInt();
    const auto it = rows_.constFind(id);
    if (it == rows_.constEnd())
        return;
    // Only channel 0 is tuned: mode, then speed, then carrier rounded to whole hertz.
    engine_.setChannelMode(0, modeOf(it->signal));
    engine_.setChannelSpeed(0, it->signal.baud);
    engine_.setChannelCarrier(0, int(std::lround(it->signal.carrierHz)));
}
