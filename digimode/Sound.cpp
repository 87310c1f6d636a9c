/*
 * Builds the Sound window: an editable box of device numbers from -1 to 10 and a read-only legend
 * sized to fit its lines. When the window is shown, the box is set from the decoder window's
 * engine. Every change the operator makes passes the box's text to the decoder window's
 * setSoundDevice.
 */
#include "Sound.h"

#include "Engine.h"
#include "ErrorDisplay.h"
#include "MMVARI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextDocument>
#include <algorithm>

using errordisplay::guarded;

TForm8::TForm8(Forms &forms, QWidget *parent)
    : SecondaryWindow(forms, QStringLiteral("Form8"), QStringLiteral("Sound"), parent)
{
    // Filling the box from the engine here means it shows the device in use, not an earlier choice
    // typed into it.
    setShowing([this] { FormShow(); });
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr);
    // Twelve items, "-1" through "10".
    for (int id = -1; id <= 10; ++id)
        ComboBox1->addItem(QString::number(id));
    ComboBox1->setGeometry(8, 8, 137, 22);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    const QString devices = QStringLiteral("-1  Windows default\n0   First soundcard\n1   Second soundcard\n");
    Memo1->setPlainText(devices);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As large as its lines, so each reads whole at any font.
    const QFontMetrics text(Memo1->font());
    int widest = 0;
    for (const QString &line : devices.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        widest = std::max(widest, text.horizontalAdvance(line));
    // The frame, the document margin on both sides, and 4 pixels more, so the widest line is not
    // clipped.
    const int margins = 2 * (Memo1->frameWidth() + int(Memo1->document()->documentMargin())) + 4;
    Memo1->setGeometry(8, 40, std::max(137, widest + margins), 3 * text.lineSpacing() + margins);

    // Typed or picked, every change goes to the engine at once, a partial one too.
    connect(ComboBox1, &QComboBox::textActivated, this, guarded(this, &TForm8::ComboBox1Change));
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, guarded(this, &TForm8::ComboBox1Change));
    // QRect's right and bottom are the last pixel inside, so 9 more leaves an 8 pixel border like
    // the left and top; the client is never smaller than 200 by 115.
    setClientSize(std::max(200, Memo1->geometry().right() + 9), std::max(115, Memo1->geometry().bottom() + 9));
}

void TForm8::FormShow()
{
    // setCurrentText emits neither textActivated nor textEdited, so showing the window does not
    // send the device back to the engine.
    ComboBox1->setCurrentText(forms.Form4->MMVARI->strSoundID());
}

void TForm8::ComboBox1Change()
{
    forms.Form4->setSoundDevice(ComboBox1->currentText());
}
