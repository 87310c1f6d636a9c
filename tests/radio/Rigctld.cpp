/*
 * Runs rigctld as a child process on a port chosen at construction and talks to it over one short
 * TCP connection per command. The constructor binds a throwaway server to port 0 to learn a free
 * port, then releases it so that start() can hand that number to rigctld. The port is kept across
 * stop() and start(), so a restarted daemon comes back at the same address. The destructor calls
 * stop(), so a test that forgets does not leave the process running.
 */
#include "Rigctld.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

Rigctld::Rigctld()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The probe server closes when the constructor returns, which leaves the port free for rigctld
    // but not reserved for it.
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
    // The process can start before it listens, so this polls for up to 100 connect tries of at
    // most 100 ms each, with 50 ms between them.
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

QByteArray Rigctld::command(const QByteArray &line)
{
    // A busy machine may be slow to take the connection or to answer; only a missing answer is
    // tried again, an answer (done or refused) is returned as it came.
    QDeadlineTimer deadline(10'000);
    while (!deadline.hasExpired()) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port_);
        if (s.waitForConnected(2000)) {
            s.write(line + '\n');
            QByteArray answer;
            while (!answer.contains('\n') && s.waitForReadyRead(3000))
                answer += s.readAll();
            if (answer.contains('\n'))
                return answer.left(answer.indexOf('\n'));
        }
        QTest::qWait(100);
    }
    // The failure text is returned in place of an answer, so a test comparing it with "RPRT 0"
    // fails and shows the address it tried.
    return QByteArrayLiteral("no answer from rigctld on ") + address().toLatin1();
}

QString Rigctld::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}
