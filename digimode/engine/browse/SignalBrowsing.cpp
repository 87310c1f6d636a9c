/*
 * Runs a SignalBrowser on a thread of its own. Each call to the worker is queued through
 * QMetaObject::invokeMethod, so the worker runs them in the order they were made. The browser's
 * sinks emit the owner's found, character and gone signals from the worker thread.
 */
#include "SignalBrowsing.h"

#include <QMetaObject>

class SignalBrowsing::Worker : public QObject {
public:
    explicit Worker(SignalBrowsing &owner)
    {
        digimode::SignalBrowser::Sinks sinks;
        // Queued to the owner's thread: BrowsedSignal is copied with each.
        sinks.found = [&owner](const digimode::BrowsedSignal &s) { emit owner.found(s); };
        sinks.character = [&owner](const digimode::BrowsedSignal &s, unsigned char c) { emit owner.character(s, int(c)); };
        sinks.gone = [&owner](const digimode::BrowsedSignal &s) { emit owner.gone(s); };
        browser_.setSinks(std::move(sinks));
    }
    void listen(const QVector<float> &audio) { browser_.listen(audio.constData(), std::size_t(audio.size())); }
    void reset() { browser_.reset(); }
    void drain() { browser_.drain(); }

private:
    digimode::SignalBrowser browser_;
};

SignalBrowsing::SignalBrowsing(QObject *parent)
    : QObject(parent)
    , worker_(new Worker(*this))
{
    // Registered so that BrowsedSignal can travel in queued signal connections.
    qRegisterMetaType<digimode::BrowsedSignal>("digimode::BrowsedSignal");
    worker_->moveToThread(&thread_);
    // The worker is deleted on its own thread once its event loop stops.
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("signal browser"));
    thread_.start();
}

SignalBrowsing::~SignalBrowsing()
{
    // Signals still queued to this object die with it; the worker finishes its chunk first.
    thread_.quit();
    thread_.wait();
}

void SignalBrowsing::setActive(bool on)
{
    if (on == active_)
        return;
    active_ = on;
    // Only switching off reaches the worker: its browser forgets every channel and reports the
    // confirmed ones as gone.
    if (!on)
        QMetaObject::invokeMethod(worker_, [w = worker_] { w->reset(); });
}

void SignalBrowsing::feed(const float *samples, std::size_t count)
{
    if (!active_ || count == 0)
        return;
    // Copied because the queued call runs after feed has returned.
    QVector<float> audio(samples, samples + count);
    QMetaObject::invokeMethod(worker_, [w = worker_, audio = std::move(audio)] { w->listen(audio); });
}

void SignalBrowsing::drain()
{
    if (active_)
        QMetaObject::invokeMethod(worker_, [w = worker_] { w->drain(); });
}

void SignalBrowsing::flush()
{
    // An empty call queued behind all earlier ones: once it has run, so have they.
    QMetaObject::invokeMethod(worker_, [] {}, Qt::BlockingQueuedConnection);
}
