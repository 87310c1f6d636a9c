// hamlib's rig daemon with its dummy rig, started by a test on a free port of 127.0.0.1 and
// reached through hamlib's network rig (model 2), as an operator's rigctld would be.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

class Rigctld {
public:
    // A port nothing listens on now.
    Rigctld();
    ~Rigctld();

    // Starts rigctld -m 1 and waits until it takes connections.
    bool start();
    // Kills it, as a radio that goes away.
    void stop();
    // One command of rigctld's own protocol ("F 7030000", "M USB 2400"); its answer's first
    // line, "RPRT 0" when it was done.
    QByteArray command(const QByteArray &line);
    // host:port, the Port of Options.ini's section Radio.
    QString address() const;

private:
    quint16 port_;
    QProcess process_;
};
