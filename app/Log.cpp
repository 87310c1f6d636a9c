/*
 * Implements the main window. The constructor builds the widgets, menus and key handling, ties the
 * band and mode labels and the status panels to the core's signals, then fits the entry fields
 * with Latin-capital validators. Entry goes heard call (Edit1), heard number (Edit3), worked call
 * (Edit2), worked number (Edit4), and the Enter handlers pass focus along in that order. Enter in
 * Edit4 saves through `Button1Click`. The change handlers ask the core for duplicate searches and
 * the heard call's country, colour the call fields, and may fill Edit3 with an oblast code, which
 * `oblastFill_` remembers. Deleting and undoing go to the core, then refresh the search counts and
 * scroll the grid.
 */
#include "Log.h"

#include "AutoBackup.h"
#include "CallColours.h"
#include "Contest.h"
#include "ErrorDisplay.h"
#include "KeyboardLatin.h"
#include "LogDate.h"
#include "OblastFill.h"
#include "QsoStore.h"
#include "QsoTableModel.h"
#include "ReportList.h"
#include "WindowPlacement.h"

#include "Edit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>

namespace {

const QColor kNavy(0, 0, 128);

// An invalid colour restores the application palette's base colour for that widget, so passing
// `QColor()` clears a highlight.
void setBackground(QLineEdit *edit, const QColor &colour)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour.isValid() ? colour : QApplication::palette(edit).color(QPalette::Base));
    edit->setPalette(p);
}

} // namespace

TForm1::TForm1(Forms &forms, QWidget *parent)
    : QMainWindow(parent), forms(forms), contest(*forms.contest)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ORVO Contest Logger v1.1"));
    buildWindow();
    buildMenus();
    buildContestTools();
    buildKeys();
    // The labels first get the core's present band and mode, and only then follow its signals.
    followContest();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::followContest()
{
    lbBand->setText(contest.band());
    lbMode->setText(contest.mode());
    connect(&contest, &Contest::bandChanged, lbBand, &QLabel::setText);
    connect(&contest, &Contest::modeChanged, this, &TForm1::showMode);
    // The record count and the score both follow each change of the log. The Heard and Worked
    // panels do not, and are refreshed by the handlers that change the log.
    connect(&contest, &Contest::logChanged, this, errordisplay::guarded(this, &TForm1::showRecordCount));
    connect(&contest, &Contest::logChanged, this, errordisplay::guarded(this, &TForm1::UpdateScore));
}

void TForm1::showMode(const QString &mode, const QString &setBy)
{
    lbMode->setText(mode);
    // An empty `setBy` means the operator set the mode. A non-empty one names who did, and turns
    // the label red with a notice.
    const bool notice = !setBy.isEmpty();
    modeNotice_->setText(notice ? QStringLiteral("Mode set to %1 by the %2").arg(mode, setBy) : QString());
    QPalette p = lbMode->palette();
    p.setColor(QPalette::WindowText, notice ? Qt::red : QApplication::palette(lbMode).color(QPalette::WindowText));
    lbMode->setPalette(p);
    if (notice)
        modeNoticeEnd_->start();
}

void TForm1::FormCreate()
{
    for (QLineEdit *call : {Edit1, Edit2})
        keyboardlatin::makeUpperCaseLatin(call, keyboardlatin::Field::Callsign);
    for (QLineEdit *number : {Edit3, Edit4})
        keyboardlatin::makeUpperCaseLatin(number);
    contest.searchAllHeard(Edit1->text());
}

void TForm1::showEvent(QShowEvent *event)
{
    // Placement is restored and `FormShow` run only on the first showing, not each time the window
    // is shown again.
    if (!shownOnce_)
        windowplacement::restore(this);
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        errordisplay::run([this] { FormShow(); });
    }
}

void TForm1::FormShow()
{
    QsoStore &store = contest.store();
    Edit1->setFocus();
    // The last record becomes current. With an empty log this sets -1, which is why the scroll
    // below is guarded.
    store.setCurrentRow(store.recordCount() - 1);
    if (store.currentRow() >= 0)
        DBGridEh1->scrollTo(store.table().index(store.currentRow(), 0));
    showRecordCount();
    showSearchCounts();
    UpdateScore();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Placement and backup are finished before `quit` ends the event loop.
    windowplacement::save(this);
    contest.backup().finish();
    event->accept();
    // The other windows are hidden, never closed: closing the main window ends the run.
    QCoreApplication::quit();
}

void TForm1::Timer1Timer()
{
    for (QLabel *l : {lbTime, lbDate}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, kNavy);
        l->setPalette(p);
    }
    // Time and date of one reading of the clock, both UTC: the date a Save stores beside the time.
    const QDateTime utc = contest.now().toUTC();
    lbTime->setText(utc.toString(QStringLiteral("HH:mm:ss")));
    lbDate->setText(logdate::toDisplay(utc.date()));
    lbDate->adjustSize();
    lbTime->adjustSize();
}

void TForm1::UpdateScore()
{
    // Status panels: 0 is the QSO count, 1 the score, 2 the heard search count, 3 the worked
    // search count.
    StatusPanel[1]->setText(QStringLiteral("Score %1").arg(contest.score()));
}

void TForm1::showRecordCount()
{
    StatusPanel[0]->setText(QStringLiteral("QSO %1").arg(contest.recordCount()));
}

void TForm1::showSearchCounts()
{
    const int found = contest.store().searchCount();
    StatusPanel[2]->setText(QStringLiteral("Heard %1").arg(found));
    // Both panels show the one count the store holds.
    StatusPanel[3]->setText(QStringLiteral("Worked %1").arg(found));
}

void TForm1::Button1Click()
{
    // The entry's order is heard call, heard report, heard number, worked call, worked report,
    // worked number.
    const ContactEntry entry{Edit1->text(), ComboBox1->currentText(), Edit3->text(),
                             Edit2->text(), ComboBox2->currentText(), Edit4->text()};
    if (const std::optional<Contest::Field> missing = Contest::missingField(entry)) {
        QMessageBox::warning(this, QStringLiteral("Warning"), QStringLiteral("Please check all values."));
        // Indexed by `int(*missing)`: 0 focuses the heard call, 1 the heard number, 2 the worked
        // call.
        QLineEdit *const fields[] = {Edit1, Edit3, Edit2};
        fields[int(*missing)]->setFocus();
        return;
    }
    contest.save(entry);
    QsoStore &store = contest.store();
    DBGridEh1->scrollTo(store.table().index(store.currentRow(), 0));
    // The report boxes are not cleared, so the reports carry over to the next contact.
    for (QLineEdit *edit : {Edit1, Edit3, Edit2, Edit4})
        edit->clear();
    Edit1->setFocus();
}

void TForm1::Button2Click()
{
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4})
        edit->clear();
    Edit1->setFocus();
}

void TForm1::Edit1KeyPress()
{
    // Enter in an empty heard field repeats the heard call last saved.
    if (Edit1->text().isEmpty() && contest.lastSaved())
        Edit1->setText(contest.lastSaved()->heardCall);
    Edit3->setFocus();
    // While Edit3 still holds the code filled in automatically, selecting it lets the first key
    // replace it.
    if (oblastFill_ && Edit3->text() == *oblastFill_)
        Edit3->selectAll();
}

void TForm1::Edit3KeyPress()
{
    Edit2->setFocus();
}

void TForm1::Edit2KeyPress()
{
    if (Edit2->text().isEmpty() && contest.lastSaved())
        Edit2->setText(contest.lastSaved()->workedCall);
    Edit4->setFocus();
}

void TForm1::Edit4KeyPress()
{
    Button1Click();
}

void TForm1::Edit1Change()
{
    const QString heard = Edit1->text();
    const DuplicateSearch search = contest.searchHeard(heard);
    setBackground(Edit1, search.duplicate ? callcolours::kDuplicate : QColor());
    StatusPanel[2]->setText(QStringLiteral("Heard %1").arg(search.count));
    // In words too, not only by colour.
    dupeNotice_->setText(search.duplicate ? QStringLiteral("DUPE") : QString());
    const CountryData country = contest.countryOf(heard);
    showCountryData(country);
    // A code is sought only for a non-empty call with RDRC2 checked. Otherwise `fillHeardNumber`
    // gets no code.
    fillHeardNumber(!heard.isEmpty() && RDRC2->isChecked() ? contest.oblastCode(country) : std::nullopt);
}

void TForm1::fillHeardNumber(const std::optional<QString> &code)
{
    // The fill counts as this window's own only while Edit3 holds exactly that text. Once the
    // operator edits it, the remembered fill is dropped.
    const bool ownFill = oblastFill_ && Edit3->text() == *oblastFill_;
    if (!ownFill)
        oblastFill_.reset();
    const std::optional<QString> number = oblastfill::nextNumber(Edit3->text(), ownFill, code);
    // No number means Edit3 is left as it is.
    if (!number)
        return;
    Edit3->setText(*number);
    // Selected, so that the operator's first key replaces the code instead of adding to it.
    Edit3->selectAll();
    // An empty result is not remembered, so an empty Edit3 is never taken for an automatic fill.
    oblastFill_ = number->isEmpty() ? std::nullopt : number;
}

void TForm1::showCountryData(const CountryData &data)
{
    QLabel *const labels[] = {mDXCC, mCountry, mCQ, mITU, mContinent, mPrefix};
    const QStringList texts = data.texts();
    // Six labels take the first six texts of the country data.
    for (int i = 0; i < 6; ++i) {
        QPalette p = labels[i]->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        labels[i]->setPalette(p);
        labels[i]->setText(texts[i]);
    }
}

void TForm1::Edit2Change()
{
    const DuplicateSearch search = contest.searchWorked(Edit2->text());
    // The worked field uses its own colour, not the duplicate colour of the heard field.
    setBackground(Edit2, search.duplicate ? callcolours::kWorkedFound : QColor());
    StatusPanel[3]->setText(QStringLiteral("Worked %1").arg(search.count));
}

// The band label and the decoder window's band box follow the core.
void TForm1::setBand(const QString &band)
{
    contest.setBand(band);
}

void TForm1::btn160Click() { setBand(btn160->text()); }
void TForm1::btn80Click() { setBand(btn80->text()); }
void TForm1::btn40Click() { setBand(btn40->text()); }
void TForm1::btn20Click() { setBand(btn20->text()); }
void TForm1::btn15Click() { setBand(btn15->text()); }
void TForm1::btn10Click() { setBand(btn10->text()); }

void TForm1::setMode(const QString &mode)
{
    contest.setMode(mode);
}

void TForm1::btnSSBClick()
{
    setMode(btnSSB->text());
    reportlist::fill(reportlist::kPhone, {ComboBox1, ComboBox2}, QStringLiteral("59"));
}

void TForm1::btnCWClick()
{
    setMode(btnCW->text());
    reportlist::fill(reportlist::kTelegraphy, {ComboBox1, ComboBox2}, QStringLiteral("599"));
}

void TForm1::btnDIGIClick()
{
    // A screen point: the frame's origin plus the mode group's and button's offsets, shifted 60
    // right and 30 down.
    const QPoint at(frameGeometry().x() + ModeGroup->x() + btnDIGI->x() + 60,
                    frameGeometry().y() + ModeGroup->y() + btnDIGI->y() + 30);
    mnuModes->popup(at);
}

void TForm1::digitalModeChosen(const QString &mode)
{
    // The reports change with the mode: a menu closed without a choice changes neither.
    setMode(mode);
    reportlist::fill(reportlist::kTelegraphy, {ComboBox1, ComboBox2}, QStringLiteral("599"));
}

void TForm1::D1Click()
{
    contest.deleteCurrent();
    // The record count and score follow `logChanged`; the search counts are refreshed here.
    showSearchCounts();
}

void TForm1::D2Click()
{
    const int count = contest.recordCount();
    // One click would otherwise empty the whole log; an empty one has nothing to lose.
    if (count > 0
        && QMessageBox::question(this, QStringLiteral("Delete all"),
                                 QStringLiteral("Delete all %1 records?").arg(count),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor even when `deleteAll` throws.
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        contest.deleteAll();
    }
    showSearchCounts();
}

void TForm1::undoDeleteClick()
{
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        contest.undoDelete();
    }
    QsoStore &store = contest.store();
    // After an undo there may be no current row, and then nothing is scrolled.
    if (store.currentRow() >= 0)
        DBGridEh1->scrollTo(store.table().index(store.currentRow(), 0));
    showSearchCounts();
}

void TForm1::Editor()
{
    forms.Form2->bringUp();
}
