// The contest tools on a generated log of 100,000 contacts and the real MASTER.SCP:
//   the check partial panel at each keystroke of a heard call (real calls of the file), alone
//   and with the rest of the keystroke's work;
//   a backup on its worker thread while contacts are saved: how long the GUI thread is held
//   (the longest Save, and the longest gap of a 1 ms timer) against the same without a backup;
//   the statistics window opened (counts, countries and chart), the first time and again.
// Prints medians, 99th percentiles and maxima in milliseconds.
#include "AppFixture.h"
#include "AutoBackup.h"
#include "CheckPartial.h"
#include "CheckPartialPanel.h"
#include "GeneratedLog.h"
#include "Log.h"
#include "MasterCalls.h"
#include "QsoStore.h"
#include "Statistics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <time.h>

namespace {

// The CPU time of this thread: what the work itself costs, on a machine shared with others.
double threadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Figures {
    double median, p99, max;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back()};
}

void keystrokes(TForm1 *f, Contest &contest, const QStringList &calls, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> any(0, int(calls.size()) - 1);
    std::vector<double> find, panel, whole, panelCpu;
    QElapsedTimer t;
    for (int n = 0; n < 500; ++n) {
        const QString call = calls[any(rng)];
        for (int len = 1; len <= call.size(); ++len) {
            t.restart();
            f->Edit1->setText(call.left(len));
            whole.push_back(t.nsecsElapsed() / 1e6);
            const double cpu = threadCpuMs();
            t.restart();
            f->checkPartialPanel->follow(f->Edit1);
            panel.push_back(t.nsecsElapsed() / 1e6);
            panelCpu.push_back(threadCpuMs() - cpu);
            t.restart();
            contest.checkPartial().find(call.left(len), contest.band(), contest.mode(), CheckPartialPanel::kLimit);
            find.push_back(t.nsecsElapsed() / 1e6);
        }
        f->Edit1->clear();
    }
    const Figures p = figures(panel), w = figures(whole), c = figures(find), pc = figures(panelCpu);
    std::printf("check partial per keystroke (%zu keys): panel median %.3f ms, p99 %.3f ms, max %.2f ms; its "
                "thread CPU time median %.3f ms, p99 %.3f ms (of it the calls and duplicates: median %.3f ms, "
                "p99 %.3f ms) | whole keystroke with the panel: median %.3f ms, p99 %.3f ms\n",
                panel.size(), p.median, p.p99, p.max, pc.median, pc.p99, c.median, c.p99, w.median, w.p99);
}

// Runs the event loop for a while (or until a backup is done) and returns the longest gap
// between ticks of a 1 ms timer: how long the GUI thread was held.
double longestGap(AutoBackup &backup, bool untilBackedUp, double *backupMs)
{
    QElapsedTimer sinceTick, total;
    double longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QSignalSpy done(&backup, &AutoBackup::backedUp);
    total.start();
    sinceTick.start();
    tick.start();
    if (untilBackedUp) {
        backup.setDelay(std::chrono::milliseconds(0));
        backup.logChanged();
    }
    while (untilBackedUp ? done.isEmpty() && total.elapsed() < 60000 : total.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (backupMs)
        *backupMs = total.nsecsElapsed() / 1e6;
    backup.setDelay(AutoBackup::kDelay);
    return longest;
}

// Save times while backups run one after another (or none), over a few seconds.
Figures savesDuring(TForm1 *f, AutoBackup &backup, const QStringList &calls, bool backups, int *taken)
{
    std::uniform_int_distribution<int> any(0, int(calls.size()) - 1);
    std::mt19937 rng(7);
    std::vector<double> saves;
    QElapsedTimer total, t;
    *taken = 0;
    QMetaObject::Connection next;
    if (backups) {
        backup.setDelay(std::chrono::milliseconds(0));
        next = QObject::connect(&backup, &AutoBackup::backedUp, [&] { ++*taken; });
    }
    total.start();
    while (total.elapsed() < 5000) {
        f->Edit1->setText(calls[any(rng)]);
        f->Edit3->setText("001");
        f->Edit2->setText(calls[any(rng)]);
        t.restart();
        f->Button1Click();
        saves.push_back(t.nsecsElapsed() / 1e6);
        // Each Save is a change: with the delay 0 the next backup starts as soon as one is done.
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 30)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QObject::disconnect(next);
    backup.setDelay(AutoBackup::kDelay);
    return figures(saves);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList calls = masterCalls();
    std::mt19937 rng(100000);
    AppFixture fx;
    fillLog(fx.file(QsoStore::defaultFileName()), 100000, calls, rng);
    QElapsedTimer t;
    t.start();
    Forms &forms = fx.start();
    forms.Form1->show();
    QApplication::processEvents();
    std::printf("100000 contacts, %lld calls in MASTER.SCP: start-up %.0f ms\n", qlonglong(calls.size()),
                t.nsecsElapsed() / 1e6);
    TForm1 *f = forms.Form1;
    // The clock in the last minutes of the generated contest, as during a contest.
    QElapsedTimer running;
    running.start();
    fx.contest().setClock([&running] {
        return QDateTime(QDate(2026, 12, 13), QTime(11, 55), Qt::UTC).addMSecs(running.elapsed());
    });
    t.restart();
    {
        const CheckPartial partial(CheckPartial::standardFile(), fx.contest().store());
        std::printf("check partial made at start-up (file and the log's calls) in %.0f ms\n", t.nsecsElapsed() / 1e6);
    }
    t.restart();
    const qsorate::Rate rate = fx.contest().rate();
    std::printf("rate (%d and %d an hour) read in %.2f ms\n", rate.lastTen, rate.lastHour, t.nsecsElapsed() / 1e6);

    keystrokes(f, fx.contest(), calls, rng);

    {
        t.restart();
        const QVector<ContactSummary> rows = fx.contest().store().summaries();
        const double read = t.nsecsElapsed() / 1e6;
        LogStatistics counts;
        t.restart();
        counts.count(rows, fx.contest().lookup());
        const double first = t.nsecsElapsed() / 1e6;
        t.restart();
        counts.count(rows, fx.contest().lookup());
        std::printf("statistics counted on the GUI thread: contacts read in %.0f ms, counted in %.0f ms the "
                    "first time (every heard call looked up), %.0f ms again\n", read, first, t.nsecsElapsed() / 1e6);
    }
    // Opened after a Save (added alone), and after a deletion (the log counted again).
    const char *const after[] = {"first time, from the count made ahead", "again after a Save", "again after a deletion"};
    for (const char *which : after) {
        t.restart();
        f->statisticsWindow->bringUp();
        QApplication::processEvents();
        std::printf("statistics window opened (%s) in %.0f ms\n", which, t.nsecsElapsed() / 1e6);
        f->statisticsWindow->hide();
        if (which == after[0]) {
            f->Edit1->setText("UA1AAA");
            f->Edit3->setText("001");
            f->Edit2->setText("DL1ABC");
            f->Button1Click();
        } else {
            fx.contest().deleteCurrent();
        }
    }

    AutoBackup &backup = fx.contest().backup();
    double backupMs = 0;
    const double idle = longestGap(backup, false, nullptr);
    const double during = longestGap(backup, true, &backupMs);
    std::printf("backup of %.1f MB on its thread: done in %.0f ms; longest hold of the GUI thread (1 ms timer gap) "
                "during it %.2f ms, idle %.2f ms\n",
                QFileInfo(fx.file(QsoStore::defaultFileName())).size() / 1e6, backupMs, during, idle);
    int taken = 0;
    const Figures plain = savesDuring(f, backup, calls, false, &taken);
    const Figures busy = savesDuring(f, backup, calls, true, &taken);
    std::printf("Save without backups: median %.2f ms, p99 %.2f ms, max %.2f ms | with backups one after another "
                "(%d done): median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                plain.median, plain.p99, plain.max, taken, busy.median, busy.p99, busy.max);
    return 0;
}
