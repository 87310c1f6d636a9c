/*
 * Puts a hidden label in the main window's status bar and drives it from the contest's radio
 * poller: a reading shows frequency and mode, a loss shows a red retry notice with the reason as
 * tool tip, and off hides it. A mode change the radio made is also replayed through the mode
 * button or menu action whose caption equals the mode exactly.
 */
#include "RadioPanel.h"

#include "Contest.h"
#include "Log.h"
#include "RigPoller.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace radiopanel {

namespace {

void showReading(QLabel *panel, double frequencyHz, const QString &mode)
{
    // Clears the red colour a loss set, so a reading after a loss shows in the normal colour.
    panel->setStyleSheet(QString());
    // Hertz become kilohertz with one decimal: 14074000 and "USB" give "Radio 14074.0 kHz USB"; an
    // empty mode leaves a trailing space that trimmed() drops.
    panel->setText(QStringLiteral("Radio %1 kHz %2").arg(frequencyHz / 1000.0, 0, 'f', 1).arg(mode).trimmed());
    panel->setToolTip(QString());
    panel->show();
}

void showLoss(QLabel *panel, const QString &why)
{
    panel->setStyleSheet(QStringLiteral("color: #c00000"));
    panel->setText(QStringLiteral("Radio: no answer, retrying"));
    panel->setToolTip(why);
    panel->show();
}

} // namespace

void attach(Forms &forms)
{
    TForm1 *window = forms.Form1;
    Contest &contest = *forms.contest;
    auto *panel = new QLabel(window);
    panel->setObjectName(QStringLiteral("RadioPanel"));
    panel->hide();
    window->statusBar()->addPermanentWidget(panel);

    RigPoller &radio = contest.radio();
    QObject::connect(&radio, &RigPoller::reading, panel,
                     [panel](double frequencyHz, const QString &mode) { showReading(panel, frequencyHz, mode); });
    QObject::connect(&radio, &RigPoller::lost, panel, [panel](const QString &why) { showLoss(panel, why); });
    QObject::connect(&radio, &RigPoller::off, panel, &QLabel::hide);

    // The mode is set already; the button (or menu entry) of that mode adds the rest of its
    // work, the report lists, and sets the same mode again, which changes nothing.
    QObject::connect(&contest, &Contest::modeChanged, window, [window](const QString &mode, const QString &setBy) {
        // Only a mode the radio set is passed on; a mode matching none of the three captions does
        // nothing.
        if (setBy != Contest::kRadio)
            return;
        if (mode == window->btnSSB->text())
            window->btnSSB->click();
        else if (mode == window->btnCW->text())
            window->btnCW->click();
        else if (mode == window->RTTY1->text())
            window->RTTY1->trigger();
    });
}

} // namespace radiopanel
