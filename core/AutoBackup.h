// Backups of the log while the program runs: one taken a while after a change (5 minutes, one
// for every change within them) on a worker thread with its own connection, so that the entry
// never waits for it, and a last one when the program closes.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

class QThread;

class AutoBackup : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    static constexpr std::chrono::minutes kDelay{5};

    // Backups of the log at logPath into the folder "backup" beside it, named with the clock's
    // UTC time.
    AutoBackup(const QString &logPath, Clock clock, QObject *parent = nullptr);
    // Waits for a backup under way.
    ~AutoBackup() override;

    // The wait between a change and its backup; tests shorten it.
    void setDelay(std::chrono::milliseconds delay) { timer_.setInterval(delay); }

    // The log changed: a backup follows after the delay.
    void logChanged();
    // The closing backup: waits for one under way, then takes one on this thread if the log
    // changed since the last backup that worked.
    void finish();

    // Whether a change waits for its backup.
    bool pending() const { return changed_ || running_ != nullptr; }
    // Why the last backup failed, for the operator; empty when it worked or none was taken.
    QString problem() const { return problem_; }

signals:
    void backedUp(const QString &path);
    // The problem changed: a first failure, a failure of another cause, or (empty) a backup
    // that worked again. A failure that repeats is not told again.
    void problemChanged(const QString &problem);

private:
    struct Outcome {
        QString path, problem;
    };
    void start();
    void collect();
    void report(const Outcome &outcome);
    static Outcome take(const QString &logPath, const QDateTime &moment);

    QString logPath_;
    Clock clock_;
    QTimer timer_;
    bool changed_ = false;
    QThread *worker_ = nullptr;
    std::shared_ptr<Outcome> running_;
    QString problem_;
};
