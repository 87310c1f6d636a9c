/*
 * Lists the calls that `contest_.checkPartial().find` returns for the text of whichever watched
 * call field last changed. Calls already logged get the duplicate colour, and a disabled "…" row
 * is added when more calls match than are listed. The list never takes focus. Instead, an event
 * filter on the fields drives it with Up, Down and Enter while typing goes on in the field. A
 * click or Enter copies the chosen call into `field_`, the field last followed. `more_` records
 * whether the marker row exists, so that moving through the list skips it.
 */
#include "CheckPartialPanel.h"

#include "CallColours.h"
#include "CheckPartial.h"
#include "Contest.h"
#include "ErrorDisplay.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

CheckPartialPanel::CheckPartialPanel(Contest &contest, const QList<QLineEdit *> &fields, QWidget *parent)
    : QGroupBox(QStringLiteral("Check partial"), parent), contest_(contest)
{
    setObjectName(QStringLiteral("checkPartialPanel"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("checkPartialList"));
    // The operator keeps typing in the call field; the list is chosen from with the arrows there.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setUniformItemSizes(true);
    QFont callFont(QStringLiteral("Courier New"));
    callFont.setStyleHint(QFont::Monospace);
    callFont.setBold(true);
    list_->setFont(callFont);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("checkPartialNote"));
    note_->setWordWrap(true);
    // The tooltip repeats the source text, so a note that wraps or is cut by the panel's height
    // can still be read whole.
    note_->setText(contest_.checkPartial().source());
    note_->setToolTip(note_->text());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list_, 1);
    layout->addWidget(note_);

    for (QLineEdit *field : fields) {
        // Every watched field shares the one list. Each text change both re-lists and makes that
        // field `field_`, so a pick always goes back to the field last typed in.
        connect(field, &QLineEdit::textChanged, this, [this, field] { errordisplay::run([&] { follow(field); }); });
        field->installEventFilter(this);
    }
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { errordisplay::run([&] { pick(item); }); });
}

void CheckPartialPanel::follow(QLineEdit *field)
{
    field_ = field;
    const CheckPartial::Matches matches =
        contest_.checkPartial().find(field->text(), contest_.band(), contest_.mode(), kLimit);
    // Clearing also drops the current row. After each keystroke nothing is chosen until Up or Down
    // is pressed again.
    list_->clear();
    for (const CheckPartial::Match &m : matches.calls) {
        auto *item = new QListWidgetItem(m.call, list_);
        if (m.duplicate) {
            item->setBackground(callcolours::kDuplicate);
            item->setToolTip(QStringLiteral("%1 is already in the log on this band and mode").arg(m.call));
        }
    }
    more_ = matches.more;
    if (more_) {
        // More calls contain the text than are listed: one character more narrows them.
        auto *item = new QListWidgetItem(QStringLiteral("…"), list_);
        // Without flags the marker can be neither selected nor clicked. `pick` also refuses it,
        // because it lacks `ItemIsEnabled`.
        item->setFlags(Qt::NoItemFlags);
    }
}

void CheckPartialPanel::pick(QListWidgetItem *item)
{
    if (!item)
        item = list_->currentItem() ? list_->currentItem() : list_->item(0);
    // Nothing happens on an empty list, before any field has changed, or on the "…" marker.
    if (!item || !field_ || !(item->flags() & Qt::ItemIsEnabled))
        return;
    QLineEdit *field = field_;
    // `setText` emits `textChanged`, so the list is rebuilt for the whole call just taken.
    field->setText(item->text());
    field->setFocus(Qt::OtherFocusReason);
}

void CheckPartialPanel::choose(int step)
{
    // The last row that can be chosen leaves out the marker. For example, 40 calls plus "…" give a
    // count of 41 and a last row of 39. An empty list gives -1 and nothing is chosen.
    const int last = list_->count() - 1 - (more_ ? 1 : 0);
    if (last < 0)
        return;
    // With no row chosen, Down starts at the top and Up at the bottom. Otherwise the step is
    // clamped: row 39 plus 1 stays at 39.
    const int row = list_->currentRow() < 0 ? (step > 0 ? 0 : last) : std::clamp(list_->currentRow() + step, 0, last);
    list_->setCurrentRow(row);
}

bool CheckPartialPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the field last followed is handled, so keys in a watched field that has not yet changed
    // pass through.
    if (event->type() != QEvent::KeyPress || watched != field_)
        return QGroupBox::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Any modifier other than the keypad's lets the field keep its own handling, for example
    // Shift+Up.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Down:
        choose(+1);
        return true;
    case Qt::Key_Up:
        choose(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes a chosen call; without one it moves on as always.
        if (!list_->currentItem())
            return false;
        errordisplay::run([this] { pick(); });
        return true;
    default:
        return false;
    }
}
