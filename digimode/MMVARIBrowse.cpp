// The decoder window's part beyond the received text of one channel: the callsigns in that
// text, one click from the log, and the signal browser with every other signal.
#include "MMVARI.h"

#include "CallClicks.h"
#include "CallMarks.h"
#include "Log.h"
#include "SignalBrowserWindow.h"

#include <QAction>
#include <QMenuBar>

#include <QLineEdit>
#include <QPlainTextEdit>

void TForm4::connectCallMarks()
{
    callMarks_ = new CallMarks(contest, *RxPanel->document(), this);
    auto *clicks = new CallClicks(*RxPanel);
    connect(clicks, &CallClicks::picked, this, &TForm4::pickCall);
}

void TForm4::pickCall(const QString &call, bool worked)
{
    (worked ? forms.Form1->Edit2 : forms.Form1->Edit1)->setText(call);
    forms.Form1->focusNextEntry();
}

void TForm4::addSignalBrowser()
{
    SignalBrowser = new SignalBrowserWindow(*MMVARI, *callMarks_, this);
    connect(SignalBrowser, &SignalBrowserWindow::callPicked, this, &TForm4::pickCall);
    SignalBrowser1 = MainMenu1->addAction(QStringLiteral("Signal &Browser"));
    SignalBrowser1->setObjectName(QStringLiteral("SignalBrowser1"));
    SignalBrowser1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    SignalBrowser1->setShortcutContext(Qt::WindowShortcut);
    addAction(SignalBrowser1);
    connect(SignalBrowser1, &QAction::triggered, this, [this] {
        SignalBrowser->show();
        SignalBrowser->raise();
    });
}
