// The decoder window's part beyond the received text of one channel: the callsigns in that
// text, one click from the log.
#include "MMVARI.h"

#include "CallClicks.h"
#include "CallMarks.h"
#include "Log.h"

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
