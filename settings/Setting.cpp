/*
 * Builds the settings window in code at fixed pixel positions, fills it from Options.ini once at
 * creation, and writes it back on OK. FormShow reads the Directories keys and the Radio section
 * through one OptionsIni. It also gathers any read problems into loadProblem_. BitBtn1Click writes
 * every Directories key in one write, then the radio settings, then reconfigures the core's radio
 * and closes the window. The model list keeps the hamlib model number as item data, with 0 for "No
 * radio", and radioSettings reads that number back.
 */
#include "Setting.h"

#include "DXCCPrefix.h"
#include "ErrorDisplay.h"
#include "MemoLines.h"
#include "OptionsIni.h"
#include "OptionsKeys.h"
#include "RigModels.h"
#include "RigPoller.h"

#include "Contest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QIntValidator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace optionskeys;

namespace {

// Rows are placed 24 pixels apart (18, 42, 66, 90), which leaves 3 pixels between boxes of this
// height.
constexpr int kRowHeight = 21;

// Places a caption at x 8 and the edit right after it at x 8 plus labelWidth. With labelWidth 68
// the edit starts at x 76, the same x as the address box.
QLineEdit *field(QWidget *group, const QString &objectName, const QString &caption, int labelWidth, int y,
                 int width)
{
    auto *label = new QLabel(caption, group);
    label->setGeometry(8, y, labelWidth, kRowHeight);
    auto *edit = new QLineEdit(group);
    edit->setObjectName(objectName);
    edit->setGeometry(8 + labelWidth, y, width, kRowHeight);
    return edit;
}

} // namespace

TForm7::TForm7(Forms &forms, QWidget *parent)
    : SecondaryWindow(forms, QStringLiteral("Form7"), QStringLiteral("Setting"), parent)
{
    setClientSize(449, 266);
    buildWindow();
    setDialogKeys(BitBtn1);
    // FormShow fills widgets, so it can run only after buildWindow has made them.
    FormShow();
}

void TForm7::buildWindow()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, 0, 449, 266);

    GroupBox1 = new QGroupBox(QStringLiteral("Cabrillo setting"), panel);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 265, 225);
    Edit1 = field(GroupBox1, QStringLiteral("Edit1"), QStringLiteral("CALLSIGN:"), 68, 18, 181);
    Edit2 = field(GroupBox1, QStringLiteral("Edit2"), QStringLiteral("NAME:"), 68, 42, 181);
    Edit3 = field(GroupBox1, QStringLiteral("Edit3"), QStringLiteral("LOCATION:"), 68, 66, 181);
    Edit4 = field(GroupBox1, QStringLiteral("Edit4"), QStringLiteral("EMAIL:"), 68, 90, 181);
    auto *addressLabel = new QLabel(QStringLiteral("ADRESS:"), GroupBox1);
    addressLabel->setGeometry(8, 114, 68, kRowHeight);
    Memo1 = new QPlainTextEdit(GroupBox1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(76, 114, 181, 78);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the box for the next field instead of typing a tab into the address.
    Memo1->setTabChangesFocus(true);
    Edit5 = field(GroupBox1, QStringLiteral("Edit5"), QStringLiteral("SOAPBOX:"), 68, 196, 181);

    GroupBox2 = new QGroupBox(QStringLiteral("Contest setting"), panel);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(280, 8, 161, 122);
    Edit6 = field(GroupBox2, QStringLiteral("Edit6"), QStringLiteral("Your DXCC"), 64, 18, 54);
    SpeedButton1 = new QToolButton(GroupBox2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setGeometry(128, 18, 23, kRowHeight);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Edit7 = field(GroupBox2, QStringLiteral("Edit7"), QStringLiteral("CQ Zone"), 64, 42, 81);
    Edit8 = field(GroupBox2, QStringLiteral("Edit8"), QStringLiteral("ITU Zone"), 64, 66, 81);
    Edit9 = field(GroupBox2, QStringLiteral("Edit9"), QStringLiteral("Continent"), 64, 90, 81);

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(187, 237, 75, 26);

    buildRadioGroup(panel);

    QWidget *order[] = {Edit1, Edit2, Edit3, Edit4, Memo1, Edit5, BitBtn1, Edit6, Edit7, Edit8, Edit9,
                        RadioModel, RadioPort, RadioRate};
    // Chains each widget to the next. Tab runs down the Cabrillo group, to OK, then through the
    // contest and radio groups.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // BitBtn1Click can throw OptionsError from the settings write, which is why both handlers are
    // connected through errordisplay::guarded.
    connect(BitBtn1, &QPushButton::clicked, this, errordisplay::guarded(this, &TForm7::BitBtn1Click));
    connect(SpeedButton1, &QToolButton::clicked, this, errordisplay::guarded(this, &TForm7::SpeedButton1Click));
}

void TForm7::buildRadioGroup(QWidget *panel)
{
    RadioGroup = new QGroupBox(QStringLiteral("Radio"), panel);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    RadioGroup->setGeometry(280, 134, 161, 98);
    auto label = [this](const QString &caption, int y) {
        auto *l = new QLabel(caption, RadioGroup);
        l->setGeometry(8, y, 40, kRowHeight);
    };
    label(QStringLiteral("Model"), 18);
    RadioModel = new QComboBox(RadioGroup);
    RadioModel->setObjectName(QStringLiteral("RadioModel"));
    RadioModel->setGeometry(48, 18, 105, kRowHeight);
    // The item data 0 is what radioSettings returns as the model when "No radio" is chosen.
    RadioModel->addItem(QStringLiteral("No radio"), 0);
    for (const RigModel &m : rigmodels::all())
        RadioModel->addItem(QStringLiteral("%1 %2 (%3)").arg(m.maker, m.name).arg(m.number), m.number);
    // The names are longer than the box: the list opens wide enough to read them.
    RadioModel->view()->setMinimumWidth(320);
    label(QStringLiteral("Port"), 42);
    RadioPort = new QLineEdit(RadioGroup);
    RadioPort->setObjectName(QStringLiteral("RadioPort"));
    RadioPort->setGeometry(48, 42, 105, kRowHeight);
    RadioPort->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    RadioPort->setToolTip(QStringLiteral("A serial device such as /dev/ttyUSB0, or host:port of a network rig "
                                         "such as rigctld (localhost:4532)"));
    label(QStringLiteral("Rate"), 66);
    RadioRate = new QComboBox(RadioGroup);
    RadioRate->setObjectName(QStringLiteral("RadioRate"));
    RadioRate->setGeometry(48, 66, 105, kRowHeight);
    RadioRate->setEditable(true);
    // The empty first entry stands for the rig's default; its text reads back as 0 in
    // radioSettings.
    RadioRate->addItems({QString(), "4800", "9600", "19200", "38400", "57600", "115200"});
    // Typed text is limited to whole numbers from 0 to 10,000,000.
    RadioRate->setValidator(new QIntValidator(0, 10'000'000, RadioRate));
    RadioRate->setToolTip(QStringLiteral("Serial speed in baud; empty for the rig's default"));
}

void TForm7::showRadio(const RadioSettings &radio)
{
    // Looks the stored model up by its number, not by its caption.
    int index = RadioModel->findData(radio.model);
    if (index < 0) {
        // A model this hamlib does not list is kept as it was written, not lost on "OK".
        RadioModel->addItem(QStringLiteral("Model %1 (not in hamlib's list)").arg(radio.model), radio.model);
        index = RadioModel->count() - 1;
    }
    RadioModel->setCurrentIndex(index);
    RadioPort->setText(radio.port);
    // A rate of 0 or less shows as empty text, which reads back as 0. Saving without a change
    // therefore keeps the rate as it was.
    RadioRate->setCurrentText(radio.rate > 0 ? QString::number(radio.rate) : QString());
}

RadioSettings TForm7::radioSettings() const
{
    // toInt gives 0 for empty or non-numeric rate text. The port is trimmed, so stray blanks
    // around a device name are not stored.
    return {RadioModel->currentData().toInt(), RadioPort->text().trimmed(), RadioRate->currentText().toInt()};
}

void TForm7::FormShow()
{
    // If the file cannot be read, its values come back empty, and readProblem is kept for start-up
    // to report.
    const OptionsIni ini;
    loadProblem_ = ini.readProblem();
    auto read = [&ini](const QString &key) { return ini.value(kDirectories, key); };
    Edit1->setText(read(kCallsign));
    Edit4->setText(read(kEmail));
    Edit2->setText(read(kName));
    Edit3->setText(read(kLocation));
    // The four ADDRESS keys become the memo's lines, in order.
    memolines::setLines(Memo1, {read(kAddress[0]), read(kAddress[1]), read(kAddress[2]), read(kAddress[3])});
    Edit5->setText(read(kSoapbox));
    Edit6->setText(read(kMyDxccPrefix));
    Edit7->setText(read(kMyCqZone));
    Edit8->setText(read(kMyItuZone));
    Edit9->setText(read(kMyContinent));
    const radiosettings::Read radio = radiosettings::read(ini);
    if (!radio.problem.isEmpty())
        loadProblem_ += (loadProblem_.isEmpty() ? QString() : QStringLiteral("\n")) + radio.problem;
    showRadio(radio.settings);
}

void TForm7::BitBtn1Click()
{
    // Each line the box shows is one address line, a wrapped part included; lines after the
    // fourth are not kept.
    const QStringList shown = memolines::shownLines(Memo1);
    // Address lines the box does not show give empty strings. A shorter address therefore clears
    // the ADDRESS keys after it rather than leaving old lines behind.
    auto address = [&shown](int i) { return i < shown.size() ? shown[i] : QString(); };
    OptionsIni ini;
    // If this write throws, the steps below never run: the radio is left as it was and the window
    // stays open.
    ini.write(kDirectories, {{kCallsign, Edit1->text()},
                             {kEmail, Edit4->text()},
                             {kName, Edit2->text()},
                             {kLocation, Edit3->text()},
                             {kAddress[0], address(0)},
                             {kAddress[1], address(1)},
                             {kAddress[2], address(2)},
                             {kAddress[3], address(3)},
                             {kSoapbox, Edit5->text()},
                             {kMyDxccPrefix, Edit6->text()},
                             {kMyCqZone, Edit7->text()},
                             {kMyItuZone, Edit8->text()},
                             {kMyContinent, Edit9->text()}});
    radiosettings::write(ini, radioSettings());
    // The core's radio is reconfigured only after both writes have succeeded.
    contest.radio().configure(radioSettings());
    close();
}

void TForm7::SpeedButton1Click()
{
    // This only opens the country tab; the contest fields are filled from that window.
    forms.Form9->showCountryTab();
}
