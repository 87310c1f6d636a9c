/*
 * Backs up the log some time after it changes, and once more when the program closes. logChanged
 * arms a single-shot timer. On timeout, start runs logbackup::write on a worker thread that fills
 * a shared Outcome. collect is reached from the thread's finished signal or from finish; it joins
 * the thread, reports the outcome and rearms the timer if more changes came meanwhile. changed_
 * marks a change that has no completed backup yet, and running_ marks a backup under way.
 */
#include "AutoBackup.h"

#include "LogBackup.h"
#include "UserError.h"

#include <QFileInfo>
#include <QThread>

AutoBackup::AutoBackup(const QString &logPath, Clock clock, QObject *parent)
    : QObject(parent), logPath_(QFileInfo(logPath).absoluteFilePath()), clock_(std::move(clock))
{
    timer_.setSingleShot(true);
    timer_.setInterval(kDelay);
    connect(&timer_, &QTimer::timeout, this, &AutoBackup::start);
}

AutoBackup::~AutoBackup()
{
    if (worker_) {
        worker_->wait();
        delete worker_;
    }
}

void AutoBackup::logChanged()
{
    changed_ = true;
    // A change during a backup gets its own backup once that one is done.
    if (!running_ && !timer_.isActive())
        timer_.start();
}

AutoBackup::Outcome AutoBackup::take(const QString &logPath, const QDateTime &moment)
{
    try {
        return {logbackup::write(logPath, moment), {}};
    } catch (const UserError &e) {
        return {{}, e.message()};
    }
}

void AutoBackup::start()
{
    // Cleared before the worker starts, so a change that arrives during the backup sets it again
    // and earns a later backup.
    changed_ = false;
    auto outcome = std::make_shared<Outcome>();
    running_ = outcome;
    // The clock is read and the path is copied here, on the owning thread, so the worker reads no
    // member of this object.
    worker_ = QThread::create([outcome, path = logPath_, moment = clock_()] { *outcome = take(path, moment); });
    // finish() may have collected this one already, and started no other.
    connect(worker_, &QThread::finished, this, [this, outcome] {
        if (running_ == outcome)
            collect();
    });
    worker_->start();
}

void AutoBackup::collect()
{
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    const Outcome outcome = *running_;
    running_.reset();
    // What failed is still to be backed up; changes made meanwhile get their backup too.
    if (!outcome.problem.isEmpty())
        changed_ = true;
    report(outcome);
    if (changed_ && !timer_.isActive())
        timer_.start();
}

void AutoBackup::report(const Outcome &outcome)
{
    if (outcome.problem.isEmpty())
        emit backedUp(outcome.path);
    if (outcome.problem != problem_) {
        problem_ = outcome.problem;
        emit problemChanged(problem_);
    }
}

void AutoBackup::finish()
{
    timer_.stop();
    if (running_)
        collect();
    // Stopped a second time because collect may have rearmed the timer; the synchronous backup
    // below covers those changes instead.
    timer_.stop();
    if (!changed_)
        return;
    changed_ = false;
    const Outcome outcome = take(logPath_, clock_());
    if (!outcome.problem.isEmpty())
        changed_ = true;
    report(outcome);
}
