// The main window's controls, their places and their wiring.
#include "Log.h"

#include "ContactFields.h"
#include "Contest.h"
#include "ErrorDisplay.h"
#include "LogDate.h"
#include "QsoColumns.h"
#include "QsoRecord.h"
#include "QsoSearchModel.h"
#include "QsoStore.h"
#include "QsoTableModel.h"
#include "SearchHighlight.h"
#include "WindowFonts.h"

#include "ADIF.h"
#include "Cabrillo.h"
#include "DXCCPrefix.h"
#include "Info.h"
#include "MMVARI.h"
#include "Setting.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <algorithm>

using errordisplay::guarded;

namespace {

// The grids' width in the window as first laid out; wider columns widen the window.
constexpr int kGridWidth = 537;

// The texts a grid column must show whole: dates, times, calls of 13 characters in wide letters,
// every mode name, numbers of four digits.
QStringList widestTexts(const QString &fieldName)
{
    // The mode column has to fit every mode name in the table, so all of them are measured.
    if (fieldName == QLatin1String("mode")) {
        QStringList names;
        for (const contactfields::Mode &mode : contactfields::modes())
            names << mode.name;
        return names;
    }
    // Built once on first use. The date sample goes through logdate::toDisplay, so its width
    // follows the locale's date form.
    static const QHash<QString, QString> widest{
        {"data", logdate::toDisplay(QDate(2028, 12, 28))},
        {"time", "28:28"},
        {"QSOBand", "3.5"},
        {"call1", "WM9WWM/MM/QRP"},
        {"call2", "WM9WWM/MM/QRP"},
        {"rst1", "599"},
        {"rst2", "599"},
        {"nr1", "8888"},
        {"nr2", "8888"},
    };
    // A field name missing from the hash gives a list holding one empty string, so only the title
    // and the cell margins decide that column's width.
    return {widest.value(fieldName)};
}

// Columns wide enough for their widest text and their title, and a row header for numbers up
// to 99,999, so nothing is cut; returns the width the grid needs to show every column.
int fitColumns(QTableView *grid)
{
    // Twice the style's header margin plus 8 pixels; it pads both the column titles and the row
    // header.
    const int padding = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid) + 8;
    const QFontMetrics titles(grid->horizontalHeader()->font());
    // A cell as the grid's delegate draws it: the text with the style's margins and focus frame.
    QStyleOptionViewItem cell;
    cell.initFrom(grid);
    cell.features = QStyleOptionViewItem::HasDisplay;
    const QVector<qsocolumns::Column> &columns = qsocolumns::grid();
    int total = 0;
    // For each column the width is the larger of its title plus padding and every sample cell,
    // plus 2 pixels. For example, a title of 40 px with padding 16 gives 56; a sample cell of 70
    // px gives 70, and the column becomes 72.
    for (int i = 0; i < columns.size(); ++i) {
        int width = titles.horizontalAdvance(columns[i].title) + padding;
        // The column's field is an index into QsoRecord::fieldNames(), and that name selects its
        // samples.
        for (const QString &text : widestTexts(QsoRecord::fieldNames()[columns[i].field])) {
            cell.text = text;
            width = std::max(width, grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), grid).width());
        }
        width += 2;   // the grid line
        grid->setColumnWidth(i, width);
        total += width;
    }
    // The row header gets the width of "99999" in the header font plus padding, so row numbers up
    // to five digits fit.
    grid->verticalHeader()->setFixedWidth(titles.horizontalAdvance(QStringLiteral("99999")) + padding);
    // The width the grid needs is the sum of the columns, the row header, one vertical scroll bar
    // and the frame on both sides.
    return total + grid->verticalHeader()->width()
        + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid) + 2 * grid->frameWidth();
}

QTableView *makeGrid(QWidget *parent, const QString &name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    // Every row is 18 pixels high; the fixed grid heights below are set with this in mind.
    grid->verticalHeader()->setDefaultSectionSize(18);
    // Interactive lets the operator drag column edges; the fitted widths are only where they
    // start.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return grid;
}

QGroupBox *addGroup(QWidget *parent, const QString &title, int x, int y, int w, int h)
{
    auto *g = new QGroupBox(title, parent);
    // Every control here gets an absolute place in its parent's coordinates; no layout moves it
    // later.
    g->setGeometry(x, y, w, h);
    return g;
}

QLabel *addLabel(QWidget *parent, const QString &text, int x, int y, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->move(x, y);
    // Sizes the label to its text in the given font; the value labels are resized again after
    // this.
    label->adjustSize();
    return label;
}

} // namespace

void TForm1::buildWindow()
{
    auto *client = new QWidget(this);
    setCentralWidget(client);
    // Columns that need more room than the first layout gave widen the window: the grids and the
    // country line grow, the entry column moves right with the grids' right edge.
    const int widen = std::max(0, buildGrids(client) - kGridWidth);
    // buildGrids must run first because its width gives widen, which the country line and the
    // entry column need.
    buildCountryData(client, widen);
    buildClockBandAndMode(client);
    buildEntry(client, widen);
    buildStatusBar();

    // Tab stays in the entry: the grids take the focus by a click or Ctrl+L / Ctrl+F, the band
    // and mode buttons never (a click on them leaves the focus where the operator types).
    for (QWidget *w : {static_cast<QWidget *>(DBGridEh1), static_cast<QWidget *>(DBGridEh2)})
        w->setFocusPolicy(Qt::ClickFocus);
    // Tab goes through the heard station's call, report and number, then the worked station's,
    // then Save and Clear.
    const QList<QWidget *> tabOrder{Edit1, ComboBox1, Edit3, Edit2, ComboBox2, Edit4, Button1, Button2};
    for (int i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The client area is 551 pixels wide plus widen, and 545 minus the status bar's height; for
    // example, widen 20 gives a width of 571.
    client->setFixedSize(551 + widen, 545 - statusBar()->sizeHint().height());
    // With SetFixedSize the window stays at its size hint, so the operator cannot resize it and
    // the absolute places stay valid.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // A one-second clock runs Timer1Timer; buildContestTools also connects to Timer1, so it has to
    // be called after this method.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guarded(this, &TForm1::Timer1Timer));
    Timer1->start();

    // Called last because it connects signals of every control made above.
    connectHandlers();
}

int TForm1::buildGrids(QWidget *client)
{
    DBGridEh1 = makeGrid(client, QStringLiteral("DBGridEh1"));
    // The log grid shows the store's table model and uses the store's own selection model, so the
    // grid's current row and the store's cursor are the same object.
    DBGridEh1->setModel(&contest.store().table());
    DBGridEh1->setSelectionModel(&contest.store().cursor());
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is at least kGridWidth wide and grows when its columns need more room; this width
    // is returned and gives widen.
    const int width = std::max(kGridWidth, fitColumns(DBGridEh1));
    DBGridEh1->setGeometry(8, 0, width, 153);

    DBGridEh2 = makeGrid(client, QStringLiteral("DBGridEh2"));
    DBGridEh2->setModel(&contest.store().search());
    // The vertical scroll bar is always shown, so the scroll bar room counted by fitColumns is
    // really taken.
    DBGridEh2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBGridEh2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It shows what the search found; contacts are corrected in the edit dialog of the log grid.
    DBGridEh2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate gets a function that reads the current texts of Edit1 and Edit2 whenever it
    // calls it, so it never holds copies of the calls.
    DBGridEh2->setItemDelegate(new SearchHighlightDelegate(
        [this] { return qMakePair(Edit1->text(), Edit2->text()); }, DBGridEh2));
    // The search grid's columns are fitted too, but its width is ignored: both grids get the log
    // grid's width.
    fitColumns(DBGridEh2);
    DBGridEh2->setGeometry(8, 160, width, 81);
    return width;
}

void TForm1::buildCountryData(QWidget *client, int widen)
{
    const QFont dataFont = boldFont(QStringLiteral("Courier New"), 13, QFont::Monospace);
    auto valueLabel = [&](const QString &name, int x, int y) {
        QLabel *l = addLabel(client, QString(), x, y, dataFont);
        l->setObjectName(name);
        // Each value label starts empty, so adjustSize gave it no width; it gets a fixed room of
        // 90 by 18 pixels.
        l->resize(90, 18);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        l->setPalette(p);
        return l;
    };
    addLabel(client, QStringLiteral("DXCC:"), 8, 248, dataFont);
    mDXCC = valueLabel(QStringLiteral("mDXCC"), 56, 248);
    addLabel(client, QStringLiteral("CQ:"), 128, 248, dataFont);
    mCQ = valueLabel(QStringLiteral("mCQ"), 160, 248);
    addLabel(client, QStringLiteral("ITU:"), 200, 248, dataFont);
    mITU = valueLabel(QStringLiteral("mITU"), 240, 248);
    addLabel(client, QStringLiteral("Continent:"), 280, 248, dataFont);
    mContinent = valueLabel(QStringLiteral("mContinent"), 368, 248);
    addLabel(client, QStringLiteral("Prefix:"), 408, 248, dataFont);
    mPrefix = valueLabel(QStringLiteral("mPrefix"), 472, 248);
    addLabel(client, QStringLiteral("Country:"), 8, 272, dataFont);
    mCountry = valueLabel(QStringLiteral("mCountry"), 80, 272);
    // The country line stretches by widen, so it keeps reaching the grids' right edge.
    mCountry->resize(465 + widen, 18);
}

void TForm1::buildClockBandAndMode(QWidget *client)
{
    const QFont clockFont = boldFont(QStringLiteral("Arial"), 20, QFont::SansSerif);
    QGroupBox *timeGroup = addGroup(client, QStringLiteral("Time"), 8, 296, 113, 49);
    lbTime = addLabel(timeGroup, QStringLiteral("00:00:00"), 8, 18, clockFont);
    lbTime->setObjectName(QStringLiteral("lbTime"));
    // The date in the locale's form may be longer than the group first made for it: the group
    // widens and the band group moves along.
    const int dateWidth = QFontMetrics(clockFont).horizontalAdvance(logdate::toDisplay(QDate(2028, 12, 28)));
    // The group grows by the amount that the sample date plus 16 pixels exceeds 145. For example,
    // a 150-pixel date gives 21, so the group becomes 166 wide and the band group starts at 301; a
    // date of 129 pixels or less gives 0.
    const int dateWiden = std::max(0, dateWidth + 16 - 145);
    QGroupBox *dateGroup = addGroup(client, QStringLiteral("Date"), 128, 296, 145 + dateWiden, 49);
    lbDate = addLabel(dateGroup, QStringLiteral("01.01.2000"), 8, 18, clockFont);
    lbDate->setObjectName(QStringLiteral("lbDate"));

    // The band group moves right by the same dateWiden amount, so it never overlaps the date
    // group.
    QGroupBox *bandGroup = addGroup(client, QStringLiteral("Band"), 280 + dateWiden, 296, 217, 49);
    lbBand = addLabel(bandGroup, QStringLiteral("14"), 8, 18, clockFont);
    lbBand->setObjectName(QStringLiteral("lbBand"));
    lbBand->resize(52, 24);
    auto *divider = new QFrame(bandGroup);
    divider->setFrameShape(QFrame::VLine);
    divider->setGeometry(62, 14, 4, 32);
    auto bandButton = [&](const QString &name, const QString &caption, int x, int y) {
        auto *b = new QPushButton(caption, bandGroup);
        b->setObjectName(name);
        b->setGeometry(x, y, 40, 16);
        // A band button never takes the focus, so clicking it leaves the cursor in the field being
        // typed.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    const QStringList &bands = contactfields::bands();
    // The captions come from the first six entries of the band table, set out as two rows of three
    // buttons.
    btn160 = bandButton(QStringLiteral("btn160"), bands[0], 70, 14);
    btn80 = bandButton(QStringLiteral("btn80"), bands[1], 118, 14);
    btn40 = bandButton(QStringLiteral("btn40"), bands[2], 166, 14);
    btn20 = bandButton(QStringLiteral("btn20"), bands[3], 70, 31);
    btn15 = bandButton(QStringLiteral("btn15"), bands[4], 118, 31);
    btn10 = bandButton(QStringLiteral("btn10"), bands[5], 166, 31);

    ModeGroup = addGroup(client, QStringLiteral("Mode"), 56, 352, 145, 113);
    lbMode = addLabel(ModeGroup, QStringLiteral("CW"), 8, 18, clockFont);
    lbMode->setObjectName(QStringLiteral("lbMode"));
    lbMode->resize(129, 24);
    auto modeButton = [&](const QString &name, const QString &caption, int x, int y) {
        auto *b = new QPushButton(caption, ModeGroup);
        b->setObjectName(name);
        b->setGeometry(x, y, 41, 25);
        // Like the band buttons, the mode buttons never take the focus.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnSSB = modeButton(QStringLiteral("btnSSB"), QStringLiteral("SSB"), 8, 72);
    btnCW = modeButton(QStringLiteral("btnCW"), QStringLiteral("CW"), 52, 72);
    btnDIGI = modeButton(QStringLiteral("btnDIGI"), QStringLiteral("DIGI"), 96, 72);
}

void TForm1::buildEntry(QWidget *client, int widen)
{
    const QFont entryFont = boldFont(QStringLiteral("Times New Roman"), 18, QFont::Serif);
    const QFont headingFont = boldFont(QStringLiteral("Arial"), 11, QFont::SansSerif);
    auto entryGroup = [&](const QString &title, int y, const QString &numberHeading, QLineEdit *&call,
                          QComboBox *&report, QLineEdit *&number, const QString &callName,
                          const QString &reportName, const QString &numberName) {
        // Both entry groups start at 256 + widen, so they move right with the grids' right edge
        // and keep their size.
        QGroupBox *g = addGroup(client, title, 256 + widen, y, 289, 65);
        addLabel(g, QStringLiteral("RS(T)"), 140, 14, headingFont);
        addLabel(g, numberHeading, 208, 14, headingFont);
        call = new QLineEdit(g);
        call->setObjectName(callName);
        call->setFont(entryFont);
        call->setGeometry(8, 28, 126, 30);
        report = new QComboBox(g);
        report->setObjectName(reportName);
        // The list offers common reports, but because the box is editable any other report can be
        // typed.
        report->setEditable(true);
        report->setFont(entryFont);
        report->setGeometry(138, 28, 66, 30);
        report->addItems({"599", "589", "579", "569", "559"});
        report->setCurrentText(QStringLiteral("599"));
        number = new QLineEdit(g);
        number->setObjectName(numberName);
        number->setFont(entryFont);
        number->setGeometry(208, 28, 73, 30);
    };
    entryGroup(QStringLiteral("Heard Station"), 348, QStringLiteral("Number1"), Edit1, ComboBox1, Edit3,
               QStringLiteral("Edit1"), QStringLiteral("ComboBox1"), QStringLiteral("Edit3"));
    entryGroup(QStringLiteral("Worked Station"), 420, QStringLiteral("Number2"), Edit2, ComboBox2, Edit4,
               QStringLiteral("Edit2"), QStringLiteral("ComboBox2"), QStringLiteral("Edit4"));

    // The mnemonics Alt+L and Alt+V stay clear of the entry keys listed in buildMenus.
    Button2 = new QPushButton(QStringLiteral("C&lear"), client);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(256 + widen, 496, 81, 25);
    Button1 = new QPushButton(QStringLiteral("Sa&ve"), client);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(464 + widen, 496, 81, 25);
}

QRect TForm1::entryArea() const
{
    // This starts as a null rectangle, and a union with a null rectangle gives the other one, so
    // the result is the bounding box, in screen coordinates, of both entry groups and both
    // buttons.
    QRect area;
    for (const QWidget *w : {Edit1->parentWidget(), Edit2->parentWidget(), static_cast<QWidget *>(Button1),
                             static_cast<QWidget *>(Button2)})
        area |= QRect(w->mapToGlobal(QPoint()), w->size());
    return area;
}

void TForm1::buildStatusBar()
{
    const QFont panelFont = boldFont(QApplication::font().family(), 12, QFont::SansSerif);
    // The four panels are QSO, Score, Heard and Worked, in that order.
    for (int i = 0; i < 4; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanel[i]->setFont(panelFont);
        StatusPanel[i]->setMinimumWidth(80);
        statusBar()->addWidget(StatusPanel[i]);
    }
    dupeNotice_ = new QLabel(this);
    dupeNotice_->setObjectName(QStringLiteral("dupeNotice"));
    dupeNotice_->setFont(panelFont);
    dupeNotice_->setStyleSheet(QStringLiteral("color: #c00000"));
    // Inserted at position 3, the duplicate notice sits between the Heard and Worked panels.
    statusBar()->insertWidget(3, dupeNotice_);
    modeNotice_ = new QLabel(this);
    modeNotice_->setObjectName(QStringLiteral("modeNotice"));
    // Stretch 1 gives the mode notice whatever width the panels leave free.
    statusBar()->addWidget(modeNotice_, 1);
    // There is no size grip, since the window has a fixed size.
    statusBar()->setSizeGripEnabled(false);
    modeNoticeEnd_ = new QTimer(this);
    modeNoticeEnd_->setSingleShot(true);
    // A single shot of 20 seconds; on timeout showMode gets the label's current text with no
    // setBy, which ends the notice that another window set.
    modeNoticeEnd_->setInterval(20000);
    connect(modeNoticeEnd_, &QTimer::timeout, this, [this] { showMode(lbMode->text(), {}); });
}

void TForm1::connectHandlers()
{
    // Each handler runs through guarded, like the shortcuts, which run through errordisplay::run.
    connect(Button1, &QPushButton::clicked, this, guarded(this, &TForm1::Button1Click));
    connect(Button2, &QPushButton::clicked, this, guarded(this, &TForm1::Button2Click));
    connect(Edit1, &QLineEdit::returnPressed, this, guarded(this, &TForm1::Edit1KeyPress));
    connect(Edit2, &QLineEdit::returnPressed, this, guarded(this, &TForm1::Edit2KeyPress));
    connect(Edit3, &QLineEdit::returnPressed, this, guarded(this, &TForm1::Edit3KeyPress));
    connect(Edit4, &QLineEdit::returnPressed, this, guarded(this, &TForm1::Edit4KeyPress));
    connect(Edit1, &QLineEdit::textChanged, this, guarded(this, &TForm1::Edit1Change));
    connect(Edit2, &QLineEdit::textChanged, this, guarded(this, &TForm1::Edit2Change));
    // A number the operator typed over the oblast fill is the operator's own.
    connect(Edit3, &QLineEdit::textEdited, this, [this] { oblastFill_.reset(); });
    connect(btn160, &QPushButton::clicked, this, guarded(this, &TForm1::btn160Click));
    connect(btn80, &QPushButton::clicked, this, guarded(this, &TForm1::btn80Click));
    connect(btn40, &QPushButton::clicked, this, guarded(this, &TForm1::btn40Click));
    connect(btn20, &QPushButton::clicked, this, guarded(this, &TForm1::btn20Click));
    connect(btn15, &QPushButton::clicked, this, guarded(this, &TForm1::btn15Click));
    connect(btn10, &QPushButton::clicked, this, guarded(this, &TForm1::btn10Click));
    connect(btnSSB, &QPushButton::clicked, this, guarded(this, &TForm1::btnSSBClick));
    connect(btnCW, &QPushButton::clicked, this, guarded(this, &TForm1::btnCWClick));
    connect(btnDIGI, &QPushButton::clicked, this, guarded(this, &TForm1::btnDIGIClick));
    // A double-click on a log row opens the same Editor as the grid's Edit menu entry.
    connect(DBGridEh1, &QTableView::doubleClicked, this, guarded(this, &TForm1::Editor));
}

void TForm1::buildMenus()
{
    // The mnemonics keep clear of the entry keys (Alt+1..6, Alt+S, Alt+C, Alt+D, Alt+W).
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    Cabrillo3ADIF1 = file->addAction(QStringLiteral("&Cabrillo 3"));
    ADIF1 = file->addAction(QStringLiteral("&ADIF"));
    QMenu *logbook = menuBar()->addMenu(QStringLiteral("&Logbook"));
    N3 = logbook->addAction(QStringLiteral("Delete &all records"));
    UndoDelete1 = logbook->addAction(QStringLiteral("&Undo delete"));
    UndoDelete1->setObjectName(QStringLiteral("UndoDelete1"));
    // Ctrl+Z works anywhere in the window. The action starts disabled and is turned on only by the
    // contest's undoDeleteChanged signal.
    UndoDelete1->setShortcut(QKeySequence::Undo);
    UndoDelete1->setShortcutContext(Qt::WindowShortcut);
    UndoDelete1->setEnabled(false);
    // The "\tCtrl+T" only shows the key in the menu; the key itself is a QShortcut from
    // keyBindings. buildContestTools names this action and connects it, so it must run after
    // buildMenus.
    statisticsAction = logbook->addAction(QStringLiteral("&Statistics\tCtrl+T"));
    QMenu *setting = menuBar()->addMenu(QStringLiteral("Se&tting"));
    N1 = setting->addAction(QStringLiteral("&General"));
    DXCCandPrefixList1 = setting->addAction(QStringLiteral("D&XCC and Province"));
    MMVARI2 = menuBar()->addAction(QStringLiteral("&MMVARI"));
    QMenu *info = menuBar()->addMenu(QStringLiteral("&Info"));
    Info1 = info->addAction(QStringLiteral("&Info"));
    Keys1 = info->addAction(QStringLiteral("&Keys"));
    Keys1->setObjectName(QStringLiteral("Keys1"));
    QMenu *oblast = menuBar()->addMenu(QStringLiteral("Auto RU &Oblast"));
    RDRC2 = oblast->addAction(QStringLiteral("&RU Oblast"));
    // Its check mark is the on/off state of the oblast fill; it starts unchecked at every run.
    RDRC2->setCheckable(true);
    RDRC2->setObjectName(QStringLiteral("RDRC2"));

    // Every window is shown with a plain non-modal show.
    auto shows = [this](QAction *action, auto window) {
        // window is a pointer to a member of Forms; forms.*window reads that member each time the
        // action fires.
        connect(action, &QAction::triggered, this, [this, window] { (forms.*window)->bringUp(); });
    };
    shows(Cabrillo3ADIF1, &Forms::Form3);
    shows(ADIF1, &Forms::Form5);
    shows(N1, &Forms::Form7);
    shows(DXCCandPrefixList1, &Forms::Form9);
    shows(MMVARI2, &Forms::Form4);
    shows(Info1, &Forms::Form6);
    // "Delete all records" runs the same D2Click as the grid menu's Delete All.
    connect(N3, &QAction::triggered, this, guarded(this, &TForm1::D2Click));
    connect(UndoDelete1, &QAction::triggered, this, guarded(this, &TForm1::undoDeleteClick));
    connect(&contest, &Contest::undoDeleteChanged, UndoDelete1, &QAction::setEnabled);
    connect(Keys1, &QAction::triggered, this, guarded(this, &TForm1::showKeys));

    PopupMenu1 = new QMenu(this);
    D1 = PopupMenu1->addAction(QStringLiteral("Delete"));
    D2 = PopupMenu1->addAction(QStringLiteral("Delete All"));
    E1 = PopupMenu1->addAction(QStringLiteral("Edit"));
    connect(D1, &QAction::triggered, this, guarded(this, &TForm1::D1Click));
    connect(D2, &QAction::triggered, this, guarded(this, &TForm1::D2Click));
    connect(E1, &QAction::triggered, this, guarded(this, &TForm1::Editor));
    // For a scroll area the requested point is in viewport coordinates, so it is mapped from the
    // viewport to the screen.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
    // mnuModes is made here, and popUpDigitalModesAtEntry relies on it.
    buildDigitalModesMenu();
}

void TForm1::buildDigitalModesMenu()
{
    mnuModes = new QMenu(this);
    mnuModes->setObjectName(QStringLiteral("mnuModes"));
    // The DIGI menu holds the modes of the table that have no button, in the table's order.
    QHash<QString, QMenu *> submenus;
    QHash<QString, QAction *> entries;
    for (const contactfields::Mode &mode : contactfields::modes()) {
        // Modes with an empty menu name are skipped; only the modes the table gives a menu name
        // get an entry.
        if (mode.menu.isEmpty())
            continue;
        QMenu *menu = mnuModes;
        // Modes whose menu name is "DIGI" go straight into the top menu. Any other name gets a
        // submenu, made on first use and reused after that, so submenus appear in the order of
        // their first mode.
        if (mode.menu != QLatin1String("DIGI")) {
            QMenu *&sub = submenus[mode.menu];
            if (!sub)
                sub = mnuModes->addMenu(mode.menu);
            menu = sub;
        }
        QAction *a = menu->addAction(mode.name);
        a->setObjectName(mode.name + QLatin1Char('1'));
        const QString name = mode.name;
        // The name is captured by value for the lasting lambda; the inner lambda captures by
        // reference because run calls it right away.
        connect(a, &QAction::triggered, this, [this, name] { errordisplay::run([&] { digitalModeChosen(name); }); });
        entries.insert(name, a);
    }
    // QHash::value gives null for a name missing from the table, so such a field then stays null.
    RTTY1 = entries.value(QStringLiteral("RTTY"));
    BPSK311 = entries.value(QStringLiteral("BPSK31"));
    BPSK631 = entries.value(QStringLiteral("BPSK63"));
    BPSK1251 = entries.value(QStringLiteral("BPSK125"));
    QPSK311 = entries.value(QStringLiteral("QPSK31"));
    QPSK631 = entries.value(QStringLiteral("QPSK63"));
    QPSK1251 = entries.value(QStringLiteral("QPSK125"));
    QPSK2501 = entries.value(QStringLiteral("QPSK250"));
    MFSK161 = entries.value(QStringLiteral("MFSK16"));
}

