/*
 * Builds the Statistics window's two tables and hour chart and keeps them in step with the log
 * through one LogStatistics count. The first showing takes over the count the core made ahead and
 * redoes it if its total differs from the store's record count. Each later log change goes through
 * follow(), which adds a single appended contact alone and otherwise marks the count stale. A
 * stale count is redone only while the window is visible or at its next showing, and fill() then
 * rebuilds both tables and the chart from it.
 */
#include "Statistics.h"

#include "Contest.h"
#include "ErrorDisplay.h"
#include "StatisticsAhead.h"
#include "QsoStore.h"
#include "QsoTableModel.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

QTableWidget *makeTable(QWidget *parent, const QString &name)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setDefaultSectionSize(20);
    table->horizontalHeader()->setDefaultSectionSize(62);
    return table;
}

void setNumber(QTableWidget *table, int row, int column, int n)
{
    auto *item = new QTableWidgetItem(QString::number(n));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(row, column, item);
}

QString bandCaption(const QString &band)
{
    // Contacts with a blank band get a row and a bar set captioned (none) instead of an empty
    // title.
    return band.trimmed().isEmpty() ? QStringLiteral("(none)") : band;
}

} // namespace

StatisticsWindow::StatisticsWindow(Forms &forms, QWidget *parent)
    : SecondaryWindow(forms, QStringLiteral("statisticsWindow"), QStringLiteral("Statistics"), parent)
{
    byBandAndMode = makeTable(this, QStringLiteral("byBandAndMode"));
    countriesByBand = makeTable(this, QStringLiteral("countriesByBand"));
    hourChart = new QChartView(this);
    hourChart->setObjectName(QStringLiteral("hourChart"));
    hourChart->setRenderHint(QPainter::Antialiasing);
    hourChart->setMinimumHeight(260);

    auto *tables = new QHBoxLayout;
    tables->addWidget(byBandAndMode, 3);
    tables->addWidget(countriesByBand, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tables, 1);
    layout->addWidget(hourChart, 2);
    resize(760, 560);

    // The work runs at each non-spontaneous showing; only the first takes the count made ahead,
    // noting its total and newest id so that follow() can tell one append from other changes.
    setShowing([this] {
        if (!taken_) {
            taken_ = true;
            statistics_ = contest.statisticsAhead().take();
            counted_ = statistics_.contacts();
            lastId_ = lastId();
            // A count whose total differs from the store's record count is stale and redone just
            // below.
            stale_ = counted_ != contest.store().recordCount();
        }
        if (stale_)
            recount();
        fill();
    });
    // Changes before the first showing are ignored by follow(); that showing then compares totals
    // instead.
    connect(&this->contest, &Contest::logChanged, this, [this] { errordisplay::run([this] { follow(); }); });
}

void StatisticsWindow::recount()
{
    statistics_.count(contest.store().summaries(), contest.lookup());
    counted_ = statistics_.contacts();
    lastId_ = lastId();
    stale_ = false;
}

qint64 StatisticsWindow::lastId()
{
    QsoStore &store = contest.store();
    return store.recordCount() > 0 ? store.table().record(store.recordCount() - 1).id.toLongLong() : 0;
}

void StatisticsWindow::follow()
{
    if (!taken_)
        return;
    QsoStore &store = contest.store();
    // A Save appends one contact with a new id after the others: it is added alone, shown or
    // not. A deletion, an edit or an undo changes contacts already counted (an undo puts
    // contacts back under their old ids): they are counted again, when the window is next
    // shown if it is hidden now.
    const qint64 newest = lastId();
    // Counted 120 with newest id 500: a store of 121 whose last id is 501 is one append; 121 whose
    // last id is 500 or lower, or 120 after a deletion and a save, is counted again.
    const bool oneAppended = !stale_ && store.recordCount() == counted_ + 1 && newest > lastId_;
    if (oneAppended) {
        statistics_.add(ContactSummary::of(store.table().record(store.recordCount() - 1)), contest.lookup());
        ++counted_;
        lastId_ = newest;
    } else {
        // The flag stays set until recount(), so while it is set even a plain append is not added
        // alone.
        stale_ = true;
    }
    // A hidden window only keeps its count current; its tables are filled at its next showing.
    if (!isVisible())
        return;
    if (stale_)
        recount();
    fill();
}

void StatisticsWindow::fill()
{
    const QStringList bands = statistics_.bands();
    const QStringList modes = statistics_.modes();

    byBandAndMode->clear();
    // One extra row and column hold totals: bands 20m and 40m with modes CW and SSB give a 3 by 3
    // table whose last row and column are named All.
    byBandAndMode->setRowCount(int(bands.size()) + 1);
    byBandAndMode->setColumnCount(int(modes.size()) + 1);
    QStringList rowTitles;
    for (const QString &band : bands)
        rowTitles << bandCaption(band);
    byBandAndMode->setVerticalHeaderLabels(rowTitles + QStringList{QStringLiteral("All")});
    byBandAndMode->setHorizontalHeaderLabels(modes + QStringList{QStringLiteral("All")});
    // Mode totals are summed from the cells, while band totals and the grand total come from the
    // count itself.
    QList<int> modeTotals(modes.size());
    for (int r = 0; r < bands.size(); ++r) {
        for (int c = 0; c < modes.size(); ++c) {
            const int n = statistics_.contacts(bands[r], modes[c]);
            modeTotals[c] += n;
            setNumber(byBandAndMode, r, c, n);
        }
        setNumber(byBandAndMode, r, int(modes.size()), statistics_.contacts(bands[r]));
    }
    for (int c = 0; c < modes.size(); ++c)
        setNumber(byBandAndMode, int(bands.size()), c, modeTotals[c]);
    setNumber(byBandAndMode, int(bands.size()), int(modes.size()), statistics_.contacts());

    countriesByBand->clear();
    countriesByBand->setRowCount(int(bands.size()) + 1);
    countriesByBand->setColumnCount(2);
    countriesByBand->setVerticalHeaderLabels(rowTitles + QStringList{QStringLiteral("All")});
    countriesByBand->setHorizontalHeaderLabels({QStringLiteral("Contacts"), QStringLiteral("Countries")});
    for (int r = 0; r < bands.size(); ++r) {
        setNumber(countriesByBand, r, 0, statistics_.contacts(bands[r]));
        setNumber(countriesByBand, r, 1, statistics_.countries(bands[r]));
    }
    setNumber(countriesByBand, int(bands.size()), 0, statistics_.contacts());
    // One entity on several bands counts once here.
    setNumber(countriesByBand, int(bands.size()), 1, statistics_.countries());

    fillChart();
}

void StatisticsWindow::fillChart()
{
    const QList<QDateTime> hours = statistics_.hours();
    // A fresh series and chart are built at every fill; each band is one bar set with one value
    // per hour, stacked.
    auto *series = new QStackedBarSeries;
    for (const QString &band : statistics_.bands()) {
        auto *set = new QBarSet(bandCaption(band));
        for (const QDateTime &hour : hours)
            *set << statistics_.contacts(hour, band);
        series->append(set);
    }
    QStringList categories;
    for (const QDateTime &hour : hours)
        // The day is named where it begins, and at the first hour.
        categories << (hour.time().hour() == 0 || categories.isEmpty() ? hour.toString(QStringLiteral("d MMM HH"))
                                                                        : hour.toString(QStringLiteral("HH")));
    auto *chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Contacts per hour (UTC), by band"));
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    x->setLabelsAngle(-90);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setAlignment(Qt::AlignRight);
    // setChart releases the previous chart without deleting it, so it is deleted here after the
    // swap; at the first fill it is the chart the view was created with.
    QChart *old = hourChart->chart();
    hourChart->setChart(chart);
    delete old;
}
