// The decoder window's controls, menus and connections: what the window is made of, apart
// from what its handlers do (MMVARI.cpp).
#include "MMVARI.h"

#include "ContactFields.h"

#include "Engine.h"
#include "ErrorDisplay.h"
#include "XMMVBtn.h"
#include "XMMVLvl.h"
#include "XMMVView.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

using errordisplay::guarded;

namespace {

// The client area below the menu bar, in pixels. buildWindow puts the menu bar's height on top of
// it, so the window is 627 wide and 434 plus that height tall. RxPanel and the status bar are
// placed against these edges.
constexpr int kClientWidth = 627;
constexpr int kClientHeight = 434;

// Places a label by its top-left corner and sizes it to its text, so callers give only a position.
QLabel *addLabel(QWidget *parent, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// An editable box whose text is only what the operator or the code puts there: no item is
// added on Enter and no completion is typed ahead.
QComboBox *makeBox(QWidget *parent, const QString &name, const QRect &geometry, bool bold)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setGeometry(geometry);
    // Of the three boxes, mode and speed are bold and band is not.
    if (bold) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
    }
    return box;
}

// A checkable button that never takes the keyboard focus, so clicking it leaves the focus where it
// was. QButtonGroup is exclusive by default, so checking one button in the group unchecks the
// others.
QToolButton *makeToolButton(QWidget *parent, const QString &name, const QRect &geometry, QButtonGroup *group)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    group->addButton(b);
    return b;
}

// The picture of a receive filter: a pass band that narrows from the first to the fourth.
QIcon filterIcon(int index)
{
    // A transparent 20 by 12 picture drawn with a black one-pixel line. The stop band lies along y
    // 11 and the pass band's top along y 2.
    QPixmap picture(20, 12);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    // half is half the width of the flat top: 8, 6, 4 and 2 for indices 0 to 3. The top therefore
    // runs from x 2 to 18 for the first filter and from x 8 to 12 for the fourth, with slopes two
    // pixels wide on each side.
    const int half = 8 - 2 * index;
    const QPoint shape[] = {{0, 11}, {8 - half, 11}, {10 - half, 2}, {10 + half, 2}, {12 + half, 11}, {19, 11}};
    p.drawPolyline(shape, 6);
    return QIcon(picture);
}

} // namespace

void TForm4::buildMenus()
{
    // buildWindow reads MainMenu1's size hint, so the menus must be built first.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *waterfall = MainMenu1->addMenu(QStringLiteral("&Waterfall"));
    QMenu *palette = waterfall->addMenu(QStringLiteral("&Palette"));
    N12 = palette->addAction(QStringLiteral("Palette &1"));
    N12->setObjectName(QStringLiteral("N12"));
    N22 = palette->addAction(QStringLiteral("Palette &2"));
    N22->setObjectName(QStringLiteral("N22"));
    WaterAGC1 = waterfall->addAction(QStringLiteral("Water &AGC"));
    WaterAGC1->setObjectName(QStringLiteral("WaterAGC1"));
    // The two palettes are in no action group, so checking one does not by itself uncheck the
    // other; Palette 1 starts checked.
    for (QAction *a : {N12, N22, WaterAGC1})
        a->setCheckable(true);
    N12->setChecked(true);
    // Soundcard is an item of the menu bar itself: a click triggers it and no submenu opens.
    N5 = MainMenu1->addAction(QStringLiteral("&Soundcard"));
    N5->setObjectName(QStringLiteral("N5"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each item gets its member's name as object name, so it can be found by name like the other
    // controls.
    auto modeItem = [this](const QString &caption, const QString &name) {
        QAction *a = PopupMenu1->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    GMSK1 = modeItem(QStringLiteral("bpsk"), QStringLiteral("GMSK1"));
    rttyL1 = modeItem(QStringLiteral("rtty-L"), QStringLiteral("rttyL1"));
    rttyU1 = modeItem(QStringLiteral("rtty-U"), QStringLiteral("rttyU1"));
    mfskL1 = modeItem(QStringLiteral("mfsk-L"), QStringLiteral("mfskL1"));
    mfskU1 = modeItem(QStringLiteral("mfsk-U"), QStringLiteral("mfskU1"));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    auto wordItem = [this](const QString &caption, const QString &name) {
        QAction *a = PopupMenu2->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    N1 = wordItem(QStringLiteral("&Heard Station"), QStringLiteral("N1"));
    N11 = wordItem(QStringLiteral("&Number"), QStringLiteral("N11"));
    RST1 = wordItem(QStringLiteral("&RST"), QStringLiteral("RST1"));
    // The separator gets a name of its own, like the items around it.
    PopupMenu2->addSeparator()->setObjectName(QStringLiteral("N6"));
    N2 = wordItem(QStringLiteral("&Worked Station"), QStringLiteral("N2"));
    // "&Number" and "N&umber", "&RST" and "R&ST" give each of the six items its own Alt key within
    // the one menu: H, N, R, W, U and S.
    N21 = wordItem(QStringLiteral("N&umber"), QStringLiteral("N21"));
    RST2 = wordItem(QStringLiteral("R&ST"), QStringLiteral("RST2"));
}

void TForm4::buildWindow()
{
    // The menu bar takes its preferred height at the top, and the client widget, which holds every
    // other control, starts just below it.
    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, kClientWidth, menuHeight);
    auto *client = new QWidget(this);
    client->setGeometry(0, menuHeight, kClientWidth, kClientHeight);
    buildView(client);
    buildControls(client);
    buildRxPanel(client);
    buildStatusBar(client);
    setClientSize(kClientWidth, menuHeight + kClientHeight);
    // Only child widgets that exist at this point get the filter, so TForm4::eventFilter sees
    // their events. A widget created after buildWindow gets none unless the filter is installed on
    // it too.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void TForm4::buildView(QWidget *client)
{
    XMMVLvl = new TXMMVLvl(client);
    XMMVLvl->setObjectName(QStringLiteral("XMMVLvl"));
    XMMVLvl->setGeometry(2, 0, 20, 122);
    // The view sits in a sunken one-pixel frame 588 wide, inset by 1 on each side to 586 by 120.
    // The level meter stands to its left at x 2.
    auto *viewPanel = new QFrame(client);
    viewPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    viewPanel->setLineWidth(1);
    viewPanel->setGeometry(24, 0, 588, 122);
    XMMVView = new TXMMVView(viewPanel);
    XMMVView->setObjectName(QStringLiteral("XMMVView"));
    XMMVView->setGeometry(1, 1, 586, 120);
}

// Band, mode and speed, the engine buttons, the filter and span groups.
void TForm4::buildControls(QWidget *client)
{
    addLabel(client, QStringLiteral("Band:"), 4, 131);
    ComboBox1 = makeBox(client, QStringLiteral("ComboBox1"), {46, 128, 72, 22}, false);
    // bands() must not be empty, because its first entry is the band shown at the start.
    ComboBox1->addItems(contactfields::bands());
    ComboBox1->setCurrentText(contactfields::bands().first());
    addLabel(client, QStringLiteral("Mode:"), 4, 155);
    CBMode = makeBox(client, QStringLiteral("CBMode"), {46, 152, 72, 22}, true);
    addLabel(client, QStringLiteral("Speed:"), 4, 179);
    CBSpeed = makeBox(client, QStringLiteral("CBSpeed"), {46, 176, 72, 22}, true);
    CBSpeed->addItems({"15.625", "31.25", "45.45", "62.5", "75", "125"});
    // Adding items to the empty box made "15.625" current, so clearing the text leaves the speed
    // box blank at the start.
    CBSpeed->setCurrentText(QString());

    MMVARIFocus = new QWidget(client);
    MMVARIFocus->setObjectName(QStringLiteral("MMVARIFocus"));
    MMVARIFocus->setGeometry(4, 204, 22, 17);
    // StrongFocus lets this widget take the keyboard focus both by Tab and by click.
    MMVARIFocus->setFocusPolicy(Qt::StrongFocus);
    // MMVARI must already exist, because the AFC button's state is read from channel 0 of the
    // engine.
    XMMVBtn2 = new TXMMVBtn(client);
    XMMVBtn2->setObjectName(QStringLiteral("XMMVBtn2"));
    XMMVBtn2->setCaption(QStringLiteral("AFC"));
    XMMVBtn2->setGeometry(30, 202, 42, 21);
    // The button shows what the engine does from the start.
    XMMVBtn2->setState(MMVARI->ChannelAfc(0) == 1);
    XMMVBtn1 = new TXMMVBtn(client);
    XMMVBtn1->setObjectName(QStringLiteral("XMMVBtn1"));
    XMMVBtn1->setCaption(QStringLiteral("FFT"));
    XMMVBtn1->setGeometry(76, 202, 42, 21);

    auto *bpf = new QGroupBox(QStringLiteral("BPF"), client);
    bpf->setGeometry(4, 226, 114, 46);
    filterButtons_ = new QButtonGroup(this);
    // Pointers to the members let the loop store SpeedButton5 to SpeedButton8 in the fields
    // themselves. The buttons sit at x 6, 32, 58 and 84, each 24 wide with 2 pixels between them.
    QToolButton **filters[] = {&SpeedButton5, &SpeedButton6, &SpeedButton7, &SpeedButton8};
    for (int i = 0; i < 4; ++i) {
        *filters[i] = makeToolButton(bpf, QStringLiteral("SpeedButton%1").arg(5 + i), {6 + 26 * i, 18, 24, 22},
                                     filterButtons_);
        (*filters[i])->setIcon(filterIcon(i));
    }
    // setChecked emits no clicked signal, so the starting choices, the widest filter here and the
    // "3k" span below, run no handler.
    SpeedButton5->setChecked(true);

    auto *span = new QGroupBox(QStringLiteral("Freq "), client);
    span->setGeometry(4, 276, 114, 46);
    spanButtons_ = new QButtonGroup(this);
    QToolButton **spans[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    // Captions in the same order as spans, so SpeedButton1 is "500" and SpeedButton4 is "3k".
    const char *captions[] = {"500", "1k", "2k", "3k"};
    for (int i = 0; i < 4; ++i) {
        *spans[i] = makeToolButton(span, QStringLiteral("SpeedButton%1").arg(1 + i), {6 + 26 * i, 18, 24, 22},
                                   spanButtons_);
        (*spans[i])->setText(QLatin1String(captions[i]));
    }
    SpeedButton4->setChecked(true);

    // The "&C" lets Alt+C press the button.
    Button1 = new QPushButton(QStringLiteral("&Clear RX Window"), client);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(4, 328, 114, 25);
}

void TForm4::buildRxPanel(QWidget *client)
{
    RxPanel = new QPlainTextEdit(client);
    RxPanel->setObjectName(QStringLiteral("RxPanel"));
    // Right-aligned with a 2 pixel gap: x = 627 - 503 - 2 = 122, just clear of the 118-pixel
    // column of controls that starts at x 4.
    RxPanel->setGeometry(kClientWidth - 503 - 2, 124, 503, 285);
    // If Courier is missing, the style hint picks another fixed-pitch typewriter face, so columns
    // of decoded text still line up. The size is set in pixels, not points.
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    courier.setPixelSize(13);
    RxPanel->setFont(courier);
    // Hours of decoding would otherwise pile up one undo step per character.
    RxPanel->setUndoRedoEnabled(false);
    // RxText works on the panel's document, so it can only be made once RxPanel exists.
    rxText_ = std::make_unique<RxText>(*RxPanel->document());
}

void TForm4::buildStatusBar(QWidget *client)
{
    StatusBar1 = new QStatusBar(client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The first four panels are fixed at 100 pixels with stretch 0. The fifth has stretch 1 and
    // takes whatever room is left.
    for (int i = 0; i < 5; ++i) {
        StatusPanel[i] = new QLabel(StatusBar1);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanel[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusPanel[i]->setMinimumWidth(100);
        if (i < 4)
            StatusPanel[i]->setMaximumWidth(100);
        else   // tells of sound device trouble in what room is left, however long the text
            StatusPanel[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        StatusBar1->addWidget(StatusPanel[i], i < 4 ? 0 : 1);
    }
    const int barHeight = StatusBar1->sizeHint().height();
    // The bar lies along the client's bottom edge at its preferred height, across the full width.
    StatusBar1->setGeometry(0, kClientHeight - barHeight, kClientWidth, barHeight);
}

void TForm4::connectHandlers()
{
    // The engine's signals reach their handlers wrapped by guarded, as do the buttons and menu
    // items below. The mode and speed pick lambdas call errordisplay::run themselves instead.
    connect(MMVARI, &TMMVARI::OnDrawFFT, this, guarded(this, &TForm4::MMVARI_OnDrawFFT));
    connect(MMVARI, &TMMVARI::OnRxChar, this, guarded(this, &TForm4::MMVARIRxChar));
    connect(MMVARI, &TMMVARI::OnSpeed, this, guarded(this, &TForm4::MMVARISpeed));
    connect(MMVARI, &TMMVARI::OnTiming, this, guarded(this, &TForm4::MMVARITiming));
    connect(MMVARI, &TMMVARI::OnDeviceError, this, guarded(this, &TForm4::MMVARIDeviceError));

    // A pick runs the click handling and then the change handling; typing only the change.
    connect(CBMode, &QComboBox::textActivated, this, [this] {
        errordisplay::run([this] {
            CBModeClick();
            CBModeChange();
        });
    });
    // textEdited comes only from the operator's typing, never from setText or setCurrentText, so
    // code that writes these boxes runs no handler.
    connect(CBMode->lineEdit(), &QLineEdit::textEdited, this, guarded(this, &TForm4::CBModeChange));
    connect(CBSpeed, &QComboBox::textActivated, this, [this] {
        errordisplay::run([this] {
            CBSpeedClick();
            CBSpeedChange();
        });
    });
    connect(CBSpeed->lineEdit(), &QLineEdit::textEdited, this, guarded(this, &TForm4::CBSpeedChange));
    // The band box uses one handler for both a pick and typing.
    connect(ComboBox1, &QComboBox::textActivated, this, guarded(this, &TForm4::ComboBox1Change));
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, guarded(this, &TForm4::ComboBox1Change));

    // Member pointers let one loop wrap each button's own Click slot with guarded.
    const std::pair<QToolButton *, void (TForm4::*)()> buttons[] = {
        {SpeedButton1, &TForm4::SpeedButton1Click}, {SpeedButton2, &TForm4::SpeedButton2Click},
        {SpeedButton3, &TForm4::SpeedButton3Click}, {SpeedButton4, &TForm4::SpeedButton4Click},
        {SpeedButton5, &TForm4::SpeedButton5Click}, {SpeedButton6, &TForm4::SpeedButton6Click},
        {SpeedButton7, &TForm4::SpeedButton7Click}, {SpeedButton8, &TForm4::SpeedButton8Click}};
    for (const auto &[button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, guarded(this, handler));
    connect(XMMVBtn1, &TXMMVBtn::OnLButtonClick, this, guarded(this, &TForm4::XMMVBtn1LButtonClick));
    connect(XMMVBtn2, &TXMMVBtn::OnLButtonClick, this, guarded(this, &TForm4::XMMVBtn2LButtonClick));
    connect(Button1, &QPushButton::clicked, this, guarded(this, &TForm4::Button1Click));

    // triggered also fires for the checkable items, after their checked state has flipped.
    const std::pair<QAction *, void (TForm4::*)()> actions[] = {
        {GMSK1, &TForm4::GMSK1Click},         {rttyL1, &TForm4::rttyL1Click}, {rttyU1, &TForm4::rttyU1Click},
        {mfskL1, &TForm4::mfskL1Click},       {mfskU1, &TForm4::mfskU1Click}, {N12, &TForm4::N12Click},
        {N22, &TForm4::N22Click},             {WaterAGC1, &TForm4::WaterAGC1Click}, {N5, &TForm4::N5Click},
        {N1, &TForm4::N1Click},               {N11, &TForm4::N11Click},       {RST1, &TForm4::RST1Click},
        {N2, &TForm4::N2Click},               {N21, &TForm4::N21Click},       {RST2, &TForm4::RST2Click}};
    for (const auto &[action, handler] : actions)
        connect(action, &QAction::triggered, this, guarded(this, handler));

    // The menu opens where the bar was clicked: the point arrives in bar coordinates and popup
    // needs global ones.
    connect(StatusBar1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(StatusBar1->mapToGlobal(at)); });
}
