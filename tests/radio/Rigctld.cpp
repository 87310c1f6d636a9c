#include "Rigctld.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

Rigctld::Rigctld()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
}

Rigctld::~Rigctld()
{
    stop();
}

bool Rigctld::start()
{
    process_.start(QStringLiteral("rigctld"), {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port_)});
    if (!process_.waitForStarted(5000))
        return false;
    for (int i = 0; i < 100; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(100))
            return true;
        QTest::qWait(50);
    }
    return false;
}

void Rigctld::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(5000);
}

bool Rigctld::command(const QByteArray &line)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port_);
    if (!s.waitForConnected(2000))
        return false;
    s.write(line + '\n');
    QByteArray answer;
    while (!answer.contains('\n') && s.waitForReadyRead(2000))
        answer += s.readAll();
    return answer.startsWith("RPRT 0");
}

QString Rigctld::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}
