// The main window's contest tools: the check partial panel, which widens the window by its own
// width and leaves every other control where it was; the rate and a failed backup in the
// status bar; the statistics window.
#include "Log.h"

#include "AutoBackup.h"
#include "CheckPartialPanel.h"
#include "Contest.h"
#include "ErrorDisplay.h"
#include "Statistics.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {

constexpr int kPanelWidth = 150;
constexpr int kMargin = 8;

QString minuteOf(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMddHHmm"));
}

} // namespace

void TForm1::buildContestTools()
{
    QWidget *client = centralWidget();
    const int x = client->width();
    // As high as the grids and the entry together, down to the Save button's lower edge.
    const int height = Button1->geometry().bottom() + 1;
    client->setFixedWidth(x + kPanelWidth + kMargin);
    checkPartialPanel = new CheckPartialPanel(contest, {Edit1, Edit2}, client);
    checkPartialPanel->setGeometry(x, 0, kPanelWidth, height);

    rateNotice = new QLabel(this);
    rateNotice->setObjectName(QStringLiteral("rateNotice"));
    rateNotice->setToolTip(QStringLiteral("Contacts an hour: of the last 10 minutes and of the last 60 minutes"));
    statusBar()->addPermanentWidget(rateNotice);
    // Said once and kept until a backup works again: it never interrupts the typing.
    backupNotice = new QLabel(this);
    backupNotice->setObjectName(QStringLiteral("backupNotice"));
    backupNotice->setStyleSheet(QStringLiteral("color: #c00000"));
    statusBar()->addWidget(backupNotice, 1);
    connect(&contest.backup(), &AutoBackup::problemChanged, backupNotice, [this](const QString &problem) {
        backupNotice->setText(problem.isEmpty() ? QString() : QStringLiteral("Backup failed"));
        backupNotice->setToolTip(problem);
    });

    connect(&contest, &Contest::logChanged, this, errordisplay::guarded(this, &TForm1::showRate));
    // Each new minute of the clock: contacts leave the last 10 and 60 minutes as time goes on.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (minuteOf(contest.now()) != rateMinute_)
            errordisplay::run([this] { showRate(); });
    });
    showRate();

    statisticsWindow = new StatisticsWindow(forms, this);
    statisticsAction->setObjectName(QStringLiteral("statisticsAction"));
    connect(statisticsAction, &QAction::triggered, statisticsWindow, &SecondaryWindow::bringUp);
}

void TForm1::showRate()
{
    rateMinute_ = minuteOf(contest.now());
    const qsorate::Rate rate = contest.rate();
    rateNotice->setText(QStringLiteral("10 min %1/h · 60 min %2/h").arg(rate.lastTen).arg(rate.lastHour));
}
