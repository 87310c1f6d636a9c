// The "Statistics" window: contacts by band and mode, countries by band, and a chart of the
// contacts per hour of the contest, by band. It starts from the count the core made ahead;
// a Save adds its contact, any other change has the log counted again.
#pragma once

#include "LogStatistics.h"
#include "SecondaryWindow.h"

class QChartView;
class QTableWidget;

class StatisticsWindow : public SecondaryWindow {
    Q_OBJECT
public:
    explicit StatisticsWindow(Forms &forms, QWidget *parent = nullptr);

    QTableWidget *byBandAndMode;   // bands down, modes across, totals last
    QTableWidget *countriesByBand; // bands down: contacts, countries
    QChartView *hourChart;         // contacts per hour, stacked by band

private:
    void recount();
    void follow();
    void fill();
    void fillChart();
    // The id of the log's newest contact; 0 for an empty log.
    qint64 lastId();

    LogStatistics statistics_;
    bool taken_ = false;  // the count made ahead is taken over
    bool stale_ = false;  // the log changed otherwise than by a Save since the last count
    int counted_ = 0;
    qint64 lastId_ = 0;   // the newest contact counted
};
