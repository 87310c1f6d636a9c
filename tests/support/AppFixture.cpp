/*
 * Sets up each window test in a fresh temporary folder that serves as both the current directory
 * and the program folder, with copied report lists, optional prefix tables and an empty log, and
 * with Qt's test-mode settings cleared. start() builds a Contest and then the Windows that refer
 * to it, and the destructor drops them in reverse order before restoring the previous directory.
 * MessageBoxAnswer polls every 20 ms for a modal message box, answers the first one it finds and
 * then stops polling.
 */
#include "AppFixture.h"

#include "ProgramFolder.h"
#include "QsoStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

AppFixture::AppFixture(bool withTables) : previousDir_(QDir::currentPath())
{
    // Window positions of tests must not land in the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    // Test mode is switched on first, so clear() empties the test settings location and not the
    // user's.
    QSettings().clear();
    const QStringList files = withTables
        ? QStringList{"rst59.dat", "rst599.dat", "CountryDataEx.xml", "Province.xml", "UniqueCalls.xml", "Russia.dom"}
        : QStringList{"rst59.dat", "rst599.dat"};
    for (const QString &name : files)
        QFile::copy(QStringLiteral(ORVO_DIST_DIR "/") + name, dir_.filePath(name));
    QDir::setCurrent(dir_.path());
    programfolder::setPath(dir_.path());
    QsoStore::createLog(dir_.filePath(QsoStore::defaultFileName()));
}

AppFixture::~AppFixture()
{
    // The windows hold a reference to the contest, so they must go first.
    windows_.reset();
    contest_.reset();
    QDir::setCurrent(previousDir_);
    programfolder::setPath(QString());
}

Forms &AppFixture::start()
{
    // The old windows are dropped before the contest they refer to is replaced.
    windows_.reset();
    contest_ = std::make_unique<Contest>();
    windows_ = std::make_unique<Windows>(*contest_);
    return windows_->forms;
}

void AppFixture::writeFile(const QString &name, const QByteArray &content) const
{
    QFile f(dir_.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the fixture file %s", qPrintable(name));
    f.write(content);
}

MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton button)
    : button_(button), timer_(new QTimer)
{
    timer_->setInterval(20);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || answered_)
            return;
        answered_ = true;
        text_ = box->text();
        // If the box has no such button, it is rejected instead.
        if (QAbstractButton *b = box->button(button_))
            b->click();
        else
            box->reject();
        timer_->stop();
    });
    timer_->start();
}

MessageBoxAnswer::~MessageBoxAnswer()
{
    delete timer_;
}
