// The main window's keys: one table gives the shortcuts and the text of the "Keys" box.
#include "Log.h"

#include "ContactFields.h"
#include "Contest.h"
#include "ErrorDisplay.h"
#include "Statistics.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

namespace {

// A row of the Keys box for a key that a control handles itself, so no QShortcut is made for it;
// keys is display text, not a QKeySequence.
struct KeyRow {
    QString keys;  // as the Keys box shows them
    QString what;
};

// Keys that controls handle themselves, listed beside the shortcuts.
const QList<KeyRow> kControlKeys{
    {QStringLiteral("Enter"), QStringLiteral("next entry field; in Number2: Save")},
    {QStringLiteral("Enter in an empty call"), QStringLiteral("that call of the last contact (a running station)")},
    {QStringLiteral("Tab, Shift+Tab"), QStringLiteral("entry fields, Save and Clear")},
    {QStringLiteral("Ctrl+Z"), QStringLiteral("undo the last delete")},
    {QStringLiteral("Down, Up"), QStringLiteral("in a call field: choose a call of the check partial panel")},
    {QStringLiteral("Enter on a chosen call"), QStringLiteral("takes it into the call field (a click on it too)")},
};

} // namespace

// One list serves both buildKeys and showKeys, so a binding added here gets its shortcut and its
// line in the Keys box together. Each call builds fresh lambdas that capture this.
QList<TForm1::KeyBinding> TForm1::keyBindings()
{
    QList<KeyBinding> keys;
    QPushButton *const bandButtons[] = {btn160, btn80, btn40, btn20, btn15, btn10};
    // Alt+1 to Alt+6 click the six band buttons in order, each labelled with bands()[i]; for
    // example, i = 2 gives Alt+3 and the third band.
    for (int i = 0; i < 6; ++i) {
        QPushButton *button = bandButtons[i];
        keys.append({QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)),
                     QStringLiteral("band %1").arg(contactfields::bands()[i]), [button] { button->click(); }});
    }
    keys.append({QKeySequence(Qt::Key_PageUp), QStringLiteral("next band up"), [this] { stepBand(+1); }});
    keys.append({QKeySequence(Qt::Key_PageDown), QStringLiteral("next band down"), [this] { stepBand(-1); }});
    keys.append({QKeySequence(Qt::ALT | Qt::Key_S), QStringLiteral("mode SSB"), [this] { btnSSB->click(); }});
    keys.append({QKeySequence(Qt::ALT | Qt::Key_C), QStringLiteral("mode CW"), [this] { btnCW->click(); }});
    keys.append({QKeySequence(Qt::ALT | Qt::Key_D), QStringLiteral("the DIGI modes, at the entry field"),
                 [this] { popUpDigitalModesAtEntry(); }});
    // Escape and Alt+W run the same Clear, so two rows of the Keys box show the same text.
    keys.append({QKeySequence(Qt::Key_Escape), QStringLiteral("clear the entry, back to the heard call"),
                 [this] { Button2Click(); }});
    keys.append({QKeySequence(Qt::ALT | Qt::Key_W), QStringLiteral("clear the entry, back to the heard call"),
                 [this] { Button2Click(); }});
    keys.append({QKeySequence(Qt::CTRL | Qt::Key_L), QStringLiteral("the log grid"),
                 [this] { DBGridEh1->setFocus(Qt::ShortcutFocusReason); }});
    keys.append({QKeySequence(Qt::CTRL | Qt::Key_F), QStringLiteral("the duplicate search grid"),
                 [this] { DBGridEh2->setFocus(Qt::ShortcutFocusReason); }});
    keys.append({QKeySequence(Qt::CTRL | Qt::Key_T), QStringLiteral("the Statistics window"),
                 [this] { statisticsWindow->bringUp(); }});
    return keys;
}

void TForm1::buildKeys()
{
    for (const KeyBinding &key : keyBindings()) {
        auto *shortcut = new QShortcut(key.keys, this);
        // WindowShortcut makes the key work wherever the focus is inside this window, not only in
        // one field.
        shortcut->setContext(Qt::WindowShortcut);
        // The action is copied out of the binding because the list returned by keyBindings() is
        // gone after the loop, while the lambda lives as long as the shortcut.
        const auto action = key.action;
        connect(shortcut, &QShortcut::activated, this, [action] { errordisplay::run(action); });
    }
}

void TForm1::stepBand(int step)
{
    const QStringList &bands = contactfields::bands();
    // indexOf gives -1 for a band that is not in the table; next is then not used, because the
    // first branch below takes that case.
    const int next = int(bands.indexOf(contest.band())) + step;
    // A band outside the table (typed in the decoder's band box) steps from the ends.
    if (!bands.contains(contest.band()))
        setBand(step > 0 ? bands.first() : bands.last());
    else if (next >= 0 && next < bands.size())
        setBand(bands[next]);
}

void TForm1::popUpDigitalModesAtEntry()
{
    // The menu opens at the lower left corner of the focused widget, or under Edit1 when nothing
    // has focus, so it appears where the operator is typing.
    QWidget *field = focusWidget() ? focusWidget() : Edit1;
    mnuModes->popup(field->mapToGlobal(QPoint(0, field->height())));
}

void TForm1::showKeys()
{
    QString text = QStringLiteral("<table>");
    auto row = [&text](const QString &keys, const QString &what) {
        // Both cells are HTML-escaped, so a key text with characters such as < or & shows as
        // written in the rich-text box.
        text += QStringLiteral("<tr><td><b>%1</b>&nbsp;&nbsp;</td><td>%2</td></tr>").arg(keys.toHtmlEscaped(), what.toHtmlEscaped());
    };
    for (const KeyRow &key : kControlKeys)
        row(key.keys, key.what);
    for (const KeyBinding &key : keyBindings())
        row(key.keys.toString(QKeySequence::NativeText), key.what);
    text += QStringLiteral("</table>");
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Keys"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

void TForm1::focusNextEntry()
{
    activateWindow();
    // The order is heard call, heard number, worked call, worked number; only emptiness is
    // checked, and with all four filled the focus goes to Edit4.
    for (QLineEdit *field : {Edit1, Edit3, Edit2, Edit4}) {
        if (field->text().isEmpty()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    Edit4->setFocus(Qt::OtherFocusReason);
}
