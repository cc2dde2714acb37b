#pragma once
// The main window: an MDI frame that owns the configuration image for the
// whole run, holds the menus from which every dialog is opened, the tool bar,
// the two status bars, the clock and the call listings, and enables its
// menus by the operator's access level.

#include "numberslistfile.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;
class TMDIChild;
class QMenu;
class QStatusBar;
class QTextEdit;
class QTimer;
class TExeVersion;
class TFlatHint;
class TFlatSpeedButton;
class TLCDScreen;

// The clock of the tool bar and the hold-to-show picture, tick by tick.
struct MainClock {
  int ticks = 0;  // 500 ms ticks since start, never reset
  int hold = 0;   // 0 while no mouse button is held
  QString text;   // "HH MM" or "HH:MM"

  struct Tick {
    bool showPicture = false;  // the button has been held long enough
    bool refreshLcd = false;   // once a second: the LCD shows `text` anew
  };
  Tick Step(const QTime& now);
  void MouseDown() { hold = 1; }
  void MouseUp() { hold = 0; }
};

// "Wydruk wykonano   2024/03/07 godz. 09:05.02  (2)": the caption of the
// n-th listing opened at `when`.
QString ListingCaption(const QDateTime& when, int number);

// Whether anything can be printed: a printer of the system, or a PDF file.
bool PrintingAvailable();

class DODE50V : public QMainWindow {
  Q_OBJECT

 public:
  // Runs FormCreate with the program's arguments (argument 0 is its path).
  explicit DODE50V(const QStringList& args, QWidget* parent = nullptr);
  ~DODE50V() override;

  QString NapisekText() const;
  void SetNapisek(const QString& text);
  bool ClockShown() const;
  void SetMenuCTIVisible(bool visible);
  QAction* MenuItem(const QString& name) const { return m_items.value(name); }
  MainClock& Clock() { return m_clock; }

  // Loads and saves behind the file menu, also used by the start-up file.
  // A file that cannot be read or written, or one to load that holds no
  // byte, is reported and changes nothing (nor the record count and status).
  bool LoadConfigFile(const QString& path);
  bool LoadCallFile(const QString& path, int blanksBeforeFile = 7);
  bool SaveConfigFile(const QString& path);
  bool SaveCallFile(const QString& path, qsizetype length);

  QMdiArea* ClientArea() const { return m_mdi; }
  // A new listing window with its caption; it builds its listing as it is made.
  TMDIChild* CreateMDIChild(const QString& caption);

 public Q_SLOTS:
  // Files
  void FileOpenItemClick();
  void FileSaveItemClick();
  void ladujR();
  void zapiszR();
  void WykEprom();
  void FileExitItemClick();
  // Transfers
  void zcentrali();
  void zcentraliR();
  void ZerujBuf();
  void ZerujLiczniki();
  void ZerujLx();
  void UstawBuf3();
  void Zerowaniecentrali1Click();
  void Zerujkody();
  void ZerStat();
  void OnFullConfig();
  // Access
  void zmienKod();
  void dostepClick();
  // Dialogs
  void Infor();
  void zmienWW();
  void zmienAp();  // the exchange's display
  void AbZAj();    // busy lamps
  void zmienRS();  // port settings
  void kopiuj();
  // Editors
  void Upraw_AB();
  void miasta();
  void VAT1Click();
  void zmienCene();
  void zmienTar();
  void zmienUlgi();
  void LCR1Click();
  void kierunki();
  // The CTI window is made for each use and destroyed afterwards.
  void MenuCTIClick();
  void DataCzas1Click();
  void zmienNoc();
  void zmienDzwonek();
  void bram1();
  void Inne_3();
  void zmienOgranicz();
  void zmienSwieto();
  void Skrocone();
  void Aparat1();
  void NoweKody();
  void Numerygrupowe1Click();
  void FunkcjeISDN();
  void HelpAboutItemClick();
  // Windows
  void WindowCascadeItemClick();
  void WindowTileItemClick();
  void WindowMinimizeItemClick();
  void zamknijWszystkie();
  // Call records
  void Przegladanie();  // the selection, then a new listing window
  void liczPres();
  void Statystyka();
  void Raporcik();
  void Retaryfikacja1Click();
  // Settings
  void zmianaFontu();
  void ZegarekClick();
  void kalendarz() {}
  // Help
  void Pomoc_zawartosc();
  void PomocUzycie();
  void PomocFind();
  // Clock and menus
  void CzasPlus();
  void MyszkaDw();
  void MyszkaUp();
  void UpdateMenuItems();
  void ShowHintInStatusBar(const QString& hint);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Closing the main window ends the program, whatever other window is open.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void BuildMenus();
  void BuildToolBar(QWidget* panel);
  void FillWindowMenu();
  void ShowModal(QWidget* form);
  void ShowAccessLevel();
  void FormCreate(const QStringList& args);
  void FormDestroy();

  QMdiArea* m_mdi = nullptr;
  QStatusBar* Napisek = nullptr;
  QStatusBar* Linia = nullptr;
  QTextEdit* Wzor = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Obrazek = nullptr;
  TFlatSpeedButton* odb = nullptr;
  TFlatSpeedButton* kluczyk = nullptr;
  TLCDScreen* LCD = nullptr;
  TFlatHint* FlatHint1 = nullptr;
  TExeVersion* Wersja = nullptr;
  QTimer* Czas = nullptr;
  QMenu* m_windowMenu = nullptr;
  QList<QAction*> m_windowListActions;
  QHash<QString, QAction*> m_items;
  MainClock m_clock;
  QMetaObject::Connection m_activeFormConnection;
  bool m_destroyed = false;
  // Files read at start and saved back at close: one that could not be read
  // is never written over.
  NumbersListFile m_numbersList;
  bool m_settingsRead = false;
};

extern DODE50V* MainWindow;

struct InterruptedSave;

// The question at close when the numbers list on disk is no longer the one
// read at start and this window's list changed too: "Tak" writes this
// window's list over it, "Nie" (the default) keeps the file.
QString NumbersListConflictText(const QString& path);

// The question when a load or save finds that a save of the file written in
// place was cut short (the program killed, the power gone) and the old bytes
// were kept: "Tak" (the default) puts them back, "Nie" keeps the file as it
// stands.
QString InterruptedSaveText(const InterruptedSave& found);
