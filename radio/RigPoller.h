// Reads the radio about once a second on a thread of its own, so that a radio that is slow to
// answer, or gone, never holds the windows. Each reading and each failure is told on the thread
// the poller was made on; after a failure the rig is opened again at every poll until it answers.
#pragma once

#include "RadioSettings.h"
#include "Rig.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

class RigPoller : public QObject {
    Q_OBJECT
public:
    // Gives an opened rig, or throws (RigError) why not; called on the poller's thread.
    using Opener = std::function<std::unique_ptr<Rig>()>;

    static constexpr int kIntervalMs = 1000;

    explicit RigPoller(QObject *parent = nullptr);
    // Waits for a poll under way, then closes the rig.
    ~RigPoller() override;

    // Reads the radio of the settings from now on, or none (off()) when they name no radio;
    // the radio being read already goes on as it is.
    void configure(const RadioSettings &settings);
    // Reads the rig that open gives from now on, in place of any other.
    void start(Opener open);
    void stop();
    bool isRunning() const { return running_; }

signals:
    void reading(double frequencyHz, const QString &mode);
    // The rig did not open or stopped answering; why says which rig, on which port, and
    // hamlib's reason. It is tried again at the next poll.
    void lost(const QString &why);
    // No radio is read any more.
    void off();

private:
    class Loop;
    void deliver(quint64 generation, const std::function<void()> &tell);

    QThread thread_;
    Loop *loop_ = nullptr;
    // Counts the starts: what a rig read before the last start is not told any more.
    quint64 generation_ = 0;
    bool running_ = false;
    RadioSettings configured_;
};
