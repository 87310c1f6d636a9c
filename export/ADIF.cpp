/*
 * Window that exports the whole log as ADIF. Each time it is shown, the callsign field is refilled
 * from the settings. Save builds the file from the field's current text and the contest's QSO
 * store, writes it into the program folder under that name, and closes the window.
 */
#include "ADIF.h"

#include "ErrorDisplay.h"
#include "Contest.h"
#include "LogExport.h"
#include "OptionsIni.h"
#include "OptionsKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TForm5::TForm5(Forms &forms, QWidget *parent)
    : SecondaryWindow(forms, QStringLiteral("Form5"), QStringLiteral("ADIF"), parent)
{
    // FormShow runs at every showing, not only the first.
    setShowing([this] { FormShow(); });
    setClientSize(195, 121);

    QFont bold = font();
    bold.setBold(true);
    Label1 = new QLabel(QStringLiteral("Your Call"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold);
    Label1->setGeometry(8, 8, 179, 20);

    QFont callFont = bold;
    callFont.setPixelSize(13);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(callFont);
    Edit1->setGeometry(8, 32, 179, 26);

    Button1 = new QPushButton(QStringLiteral("&Save ADIF"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 76, 179, 32);
    // The click runs through errordisplay::guarded rather than calling Button1Click directly.
    connect(Button1, &QPushButton::clicked, this, errordisplay::guarded(this, &TForm5::Button1Click));
    setDialogKeys(Button1);
}

void TForm5::FormShow()
{
    const OptionsIni ini;
    // The field is filled before the check below, so it is already set when the error is thrown.
    Edit1->setText(ini.value(optionskeys::kDirectories, optionskeys::kCallsign));
    // The field is empty then: the operator must know why before saving a file without a call.
    if (!ini.readProblem().isEmpty())
        throw OptionsError(ini.readProblem());
}

void TForm5::Button1Click()
{
    // The file is built before anything is written, so a conversion error writes nothing.
    const QByteArray content = logexport::adifFile(Edit1->text(), contest.store());
    logexport::save(logexport::programFile(Edit1->text(), QStringLiteral(".adi")), content,
                    QStringLiteral("ADIF file"));
    // Reached only when saving returned without throwing; a throw leaves the window open.
    close();
}
