// The settings window: station data for the Cabrillo header and the operator's contest data,
// kept in Options.ini, section "Directories", and the radio the band and mode follow, section
// "Radio". Loaded once when the window is created and written only by "OK".
#pragma once

#include "RadioSettings.h"
#include "SecondaryWindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TForm7 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm7(Forms &forms, QWidget *parent = nullptr);

    QGroupBox *GroupBox1;       // "Cabrillo setting"
    QLineEdit *Edit1;           // CALLSIGN
    QLineEdit *Edit2;           // NAME
    QLineEdit *Edit3;           // LOCATION
    QLineEdit *Edit4;           // EMAIL
    QPlainTextEdit *Memo1;      // ADDRESS1 to ADDRESS4, one shown line each
    QLineEdit *Edit5;           // SOAPBOX
    QGroupBox *GroupBox2;       // "Contest setting"
    QLineEdit *Edit6;           // myDXCCPrefix; the DXCC window fills Edit6 to Edit9
    QToolButton *SpeedButton1;  // "..."
    QLineEdit *Edit7;           // myCQZone
    QLineEdit *Edit8;           // myITUZone
    QLineEdit *Edit9;           // myContinent
    QPushButton *BitBtn1;       // "OK"
    QGroupBox *RadioGroup;      // "Radio"
    QComboBox *RadioModel;      // Model: "No radio", then hamlib's rig models
    QLineEdit *RadioPort;       // Port: a serial device or host:port
    QComboBox *RadioRate;       // Rate: the serial speed, empty for the rig's default

public slots:
    void BitBtn1Click();
    void SpeedButton1Click();

public:
    // Why Options.ini could not be read when the window was created; empty when it was read
    // or does not exist yet. Start-up reports it.
    const QString &loadProblem() const { return loadProblem_; }
    // The radio as the Radio group shows it; start-up and "OK" hand it to the core's radio.
    RadioSettings radioSettings() const;

private:
    // Runs once, at creation: the fields show the file as it was at program start.
    void FormShow();
    void buildWindow();
    void buildRadioGroup(QWidget *panel);
    void showRadio(const RadioSettings &radio);

    QString loadProblem_;
};
