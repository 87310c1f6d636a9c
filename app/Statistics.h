// The "Statistics" window: contacts by band and mode, countries by band, and a chart of the
// contacts per hour of the contest, by band. Counted afresh when shown; while shown, a Save
// adds its contact and any other change counts again.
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

    LogStatistics statistics_;
    int counted_ = 0;
};
