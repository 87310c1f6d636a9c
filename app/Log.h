// The main window: the log grid, the duplicate search grid, the country data of the heard
// call, clock and date, band and mode, the entry fields of one contact, and the score.
#pragma once

#include "Forms.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class CheckPartialPanel;
class StatisticsWindow;
class Contest;
struct CountryData;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Shows the log, band and mode of the registry's core, and follows their changes.
    explicit TForm1(Forms &forms, QWidget *parent = nullptr);
    ~TForm1() override;

    // The window active and the focus in the entry field the operator types next: the first
    // empty one in the order of the Enter key (after a word is taken from the received text).
    void focusNextEntry();
    // Where the entry fields and their buttons are on the screen: what a window opened beside
    // this one must leave in sight.
    QRect entryArea() const;

    // Grids
    QTableView *DBGridEh1;   // the log
    QTableView *DBGridEh2;   // the last search
    // Country data of the heard call
    QLabel *mDXCC, *mCQ, *mITU, *mContinent, *mPrefix, *mCountry;
    // Clock, band and mode
    QLabel *lbTime, *lbDate, *lbBand, *lbMode;
    QPushButton *btn160, *btn80, *btn40, *btn20, *btn15, *btn10;
    QPushButton *btnSSB, *btnCW, *btnDIGI;
    QGroupBox *ModeGroup;
    QMenu *mnuModes;
    QAction *RTTY1, *BPSK311, *BPSK631, *BPSK1251, *QPSK311, *QPSK631, *QPSK1251, *QPSK2501, *MFSK161;
    // Entry
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QComboBox *ComboBox1, *ComboBox2;
    QPushButton *Button1;    // "Save"
    QPushButton *Button2;    // "Clear"
    // Status bar panels: "QSO n", "Score n", "Heard n", "Worked n"
    QLabel *StatusPanel[4];
    QTimer *Timer1;
    // Menus
    QAction *Cabrillo3ADIF1, *ADIF1, *N3, *N1, *DXCCandPrefixList1, *MMVARI2, *Info1, *RDRC2;
    QAction *UndoDelete1;   // "Undo delete" (Ctrl+Z): the contacts of the last deletion back
    QAction *Keys1;         // "Keys": the keyboard's work in the main window
    QMenu *PopupMenu1;
    QAction *D1, *D2, *E1;
    // Contest tools: the check partial panel right of the grids, the rate and a failed backup
    // in the status bar, the "Statistics" window ("Logbook" menu, Ctrl+T).
    CheckPartialPanel *checkPartialPanel;
    QLabel *rateNotice;
    QLabel *backupNotice;
    QAction *statisticsAction;
    StatisticsWindow *statisticsWindow;

public slots:
    void Timer1Timer();
    void UpdateScore();

    void Button1Click();
    void Button2Click();
    void Edit1KeyPress();
    void Edit2KeyPress();
    void Edit3KeyPress();
    void Edit4KeyPress();

    void Edit1Change();
    void Edit2Change();

    void btn160Click();
    void btn80Click();
    void btn40Click();
    void btn20Click();
    void btn15Click();
    void btn10Click();
    void btnSSBClick();
    void btnCWClick();
    void btnDIGIClick();

    void D1Click();
    void D2Click();
    void Editor();
    void undoDeleteClick();
    void showKeys();
    void showRate();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void buildWindow();
    int buildGrids(QWidget *client);
    void buildCountryData(QWidget *client, int widen);
    void buildClockBandAndMode(QWidget *client);
    void buildEntry(QWidget *client, int widen);
    void buildDigitalModesMenu();
    void buildStatusBar();
    void connectHandlers();
    struct KeyBinding {
        QKeySequence keys;
        QString what;
        std::function<void()> action;
    };
    QList<KeyBinding> keyBindings();
    void buildKeys();
    void stepBand(int step);
    void popUpDigitalModesAtEntry();
    void buildMenus();
    void buildContestTools();
    void followContest();
    // The mode label shows the mode; a mode another window set is told in the status bar and
    // the label is marked until the notice ends.
    void showMode(const QString &mode, const QString &setBy);
    void setBand(const QString &band);
    void setMode(const QString &mode);
    // An entry of the DIGI menu: the mode and the telegraphy reports.
    void digitalModeChosen(const QString &mode);
    void showSearchCounts();
    void showCountryData(const CountryData &data);
    void showRecordCount();
    // The oblast fill's step for the new heard call: code is the oblast code it gives, if any.
    void fillHeardNumber(const std::optional<QString> &code);

    Forms &forms;
    Contest &contest;
    bool shownOnce_ = false;
    QLabel *modeNotice_;
    QLabel *dupeNotice_;
    QTimer *modeNoticeEnd_;
    // The text the oblast fill last put into Edit3, until the operator edits the field.
    std::optional<QString> oblastFill_;
    // The minute of the clock the rate was last shown for, "yyyyMMddHHmm" UTC.
    QString rateMinute_;
};
