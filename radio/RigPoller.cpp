/*
 * Polls the radio on a worker thread. RigPoller owns a QThread and a Loop object that is moved
 * onto it; start hands the Loop an opener and a generation number through a queued call. The
 * Loop's timer then calls poll every kIntervalMs, and poll posts each reading or failure back
 * through deliver. deliver drops any result whose generation no longer matches generation_, so a
 * rig replaced by start or stopped by stop is never heard from again. The Loop is made at the
 * first start and deleted in the destructor, after a blocking stop and the end of its thread.
 */
#include "RigPoller.h"

#include <QTimer>

// Lives on the poller's thread: the rig and the timer are used there only.
class RigPoller::Loop : public QObject {
public:
    // The timer is a child of the Loop, so moveToThread carries it to the poller's thread along
    // with the Loop.
    explicit Loop(RigPoller *poller) : poller_(poller)
    {
        timer_->setInterval(kIntervalMs);
        connect(timer_, &QTimer::timeout, this, &Loop::poll);
    }

    void start(Opener open, quint64 generation)
    {
        // The previous rig is dropped first; the poll below opens the new one with the new opener.
        rig_.reset();
        open_ = std::move(open);
        generation_ = generation;
        // The first poll runs at once, so a reading or failure comes without waiting a whole
        // interval.
        poll();
        timer_->start();
    }

    void stop()
    {
        timer_->stop();
        rig_.reset();
        open_ = {};
    }

private:
    void poll()
    {
        if (!open_)
            return;
        try {
            // The rig is opened at the first poll, and again after any failure has reset rig_.
            if (!rig_)
                rig_ = open_();
            const RigReading r = rig_->read();
            poller_->deliver(generation_, [p = poller_, r] { emit p->reading(r.frequencyHz, r.mode); });
        } catch (const std::exception &e) {
            // Closed, so that the next poll opens the rig anew: a network rig that went away
            // and came back needs a new connection.
            rig_.reset();
            const QString why = QString::fromUtf8(e.what());
            poller_->deliver(generation_, [p = poller_, why] { emit p->lost(why); });
        }
    }

    RigPoller *poller_;
    QTimer *timer_ = new QTimer(this);
    Opener open_;
    std::unique_ptr<Rig> rig_;
    quint64 generation_ = 0;
};

RigPoller::RigPoller(QObject *parent) : QObject(parent)
{
    // Made with the core, before the windows start threads of their own.
    hamlib::prepare();
    thread_.setObjectName(QStringLiteral("radio"));
}

RigPoller::~RigPoller()
{
    if (!loop_)
        return;
    // The blocking call waits until stop has run on the loop's thread, so the rig is closed there
    // before the thread quits.
    QMetaObject::invokeMethod(loop_, [l = loop_] { l->stop(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    // The Loop has no parent, so it is deleted here, once its thread has finished.
    delete loop_;
}

void RigPoller::configure(const RadioSettings &settings)
{
    // start clears configured_ and this method sets it only afterwards, so a direct start(Opener)
    // makes the next configure restart the rig even with equal settings.
    if (running_ && settings == configured_)
        return;
    if (!settings.isSet()) {
        stop();
        emit off();
        return;
    }
    start([settings] { return Rig::open(settings); });
    configured_ = settings;
}

void RigPoller::start(Opener open)
{
    if (!loop_) {
        loop_ = new Loop(this);
        loop_->moveToThread(&thread_);
        thread_.start();
    }
    running_ = true;
    configured_ = {};
    // Results still queued from the old rig carry the old number and are dropped in deliver.
    const quint64 generation = ++generation_;
    QMetaObject::invokeMethod(loop_, [l = loop_, open = std::move(open), generation]() mutable {
        l->start(std::move(open), generation);
    });
}

void RigPoller::stop()
{
    running_ = false;
    configured_ = {};
    // Stop also moves the generation on, so nothing read before it is told afterwards.
    ++generation_;
    if (loop_)
        QMetaObject::invokeMethod(loop_, [l = loop_] { l->stop(); });
}

void RigPoller::deliver(quint64 generation, const std::function<void()> &tell)
{
    QMetaObject::invokeMethod(this, [this, generation, tell] {
        // The check runs on the poller's thread when the queued call arrives, so a start or stop
        // made in between silences the result.
        if (generation == generation_)
            tell();
    });
}
