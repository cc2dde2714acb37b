#include "dode50v.h"

#include "a_parat.h"
#include "accesscodes.h"
#include "b_rama.h"
#include "commandline.h"
#include "configimage.h"
#include "czas.h"
#include "d_zwonki.h"
#include "exeversion.h"
#include "files.h"
#include "filesaves.h"
#include "flathint.h"
#include "flatspeedbutton.h"
#include "globals.h"
#include "grupy.h"
#include "helpwindow.h"
#include "informacja.h"
#include "inne_u.h"
#include "isdn.h"
#include "k_opiuj.h"
#include "kierunki.h"
#include "kody2.h"
#include "ktory_l.h"
#include "ktory_port.h"
#include "l_ampki.h"
#include "lcdscreen.h"
#include "lcr.h"
#include "lcrform.h"
#include "licznik.h"
#include "nowacena.h"
#include "nowy_kod.h"
#include "o_granicz.h"
#include "okno.h"
#include "oprog.h"
#include "raport.h"
#include "resets.h"
#include "retariff.h"
#include "s_krot.h"
#include "s_wieta.h"
#include "serialports.h"
#include "settings.h"
#include "statystyka.h"
#include "tablicatar.h"
#include "transfer.h"
#include "transmit.h"
#include "u_lgi.h"
#include "upr_linii.h"
#include "uprawnienia.h"
#include "userprompt.h"
#include "ustawcti.h"
#include "ustawnoc.h"
#include "v_ersja.h"
#include "w_ysw.h"
#include "wybor.h"
#include "zmiana_vat.h"
#include "zmianakodu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

DODE50V* MainWindow = nullptr;

namespace {

const UserPrompt::FileDialog kZdysku{QStringLiteral("Pliki KRT40 (*.k40)|*.k40|Wszystkie pliki (*.*)|*.*"),
                                     QStringLiteral("k40"), QString()};
const UserPrompt::FileDialog kNaDysk{QStringLiteral("Pliki KRT40 (*.k40)|*.k40|Wszystkie pliki (*.*)|*.*"),
                                     QStringLiteral("k40"), QStringLiteral("*.k40")};
const UserPrompt::FileDialog kZDyskuR{
    QStringLiteral("Pliki rozmów KRT40 (*.r40)|*.r40|Wszystkie pliki (*.*)|*.*"), QString(), QString()};
const UserPrompt::FileDialog kNaDyskZ{QStringLiteral("Rozmowy KRT40 (*.r40)|*.r40|Wszystkie pliki (*.*)|*.*"),
                                      QStringLiteral("r40"), QStringLiteral("*.r40")};

const QString kNoCallsFromExchange = QStringLiteral("Brak rozmów   ( Dane z centrali )");

// One row of the main menu. A row with no caption is a separator; a row with
// no handler opens a submenu (or waits for its window to be built).
struct MenuRow {
  const char* menu;  // the submenu it belongs to; empty for the menu bar
  const char* name;
  const char* caption;
  const char* shortcut;
  void (DODE50V::*handler)();
};

// In the order the menu shows them.
const MenuRow kMenu[] = {
    {"", "File1", "&Zbiory", "", nullptr},
    {"File1", "FileOpenItem", "&Laduj konfigurację z dysku", "Ctrl+Alt+L", &DODE50V::FileOpenItemClick},
    {"File1", "Zapisznadysku1", "Zapisz konfigurację na dysku", "Ctrl+Alt+O", &DODE50V::FileSaveItemClick},
    {"File1", "", "", "", nullptr},
    {"File1", "DyskRozmowy", "Ładuj rozmowy z dysku", "", &DODE50V::ladujR},
    {"File1", "NaDyskR", "Zapisz rozmowy na dysku", "", &DODE50V::zapiszR},
    {"File1", "", "", "", nullptr},
    {"File1", "", "", "", nullptr},
    {"File1", "OdczytrozmwzKRT1", "Odbierz konfigurację z KRT", "Ctrl+Alt+K", &DODE50V::zcentrali},
    {"File1", "RozmowyR", "Odbierz rozmowy z KRT", "Ctrl+Alt+R", &DODE50V::zcentraliR},
    {"File1", "", "", "", nullptr},
    {"File1", "", "", "", nullptr},
    {"File1", "FileExitItem", "Koniec programu", "", &DODE50V::FileExitItemClick},
    {"", "Rozmowy1", "Rozmowy", "", &DODE50V::Przegladanie},
    {"", "L1", "Liczniki", "", &DODE50V::liczPres},
    {"", "inne9", "Inne", "", nullptr},
    {"inne9", "Statystykapolaczenodebranych1", "Statystyka połączeń odebranych", "", &DODE50V::Statystyka},
    {"inne9", "Wyswietlaczcentrali1", "Wyświetlacz centrali", "", &DODE50V::zmienAp},
    {"inne9", "Zaj2", "Zajętość abonentów", "", &DODE50V::AbZAj},
    {"inne9", "Blok6", "Kody blokowania telefonów", "", &DODE50V::NoweKody},
    {"inne9", "Raportzpracycentrali1", "Raport z pracy centrali", "", &DODE50V::Raporcik},
    {"inne9", "MenuCTI", "CTI", "", &DODE50V::MenuCTIClick},
    {"", "Funkcje1", "Funkcje", "", nullptr},
    {"Funkcje1", "Informacja1", "Informacja", "", &DODE50V::Infor},
    {"Funkcje1", "DataCzas1", "Data i czas", "", &DODE50V::DataCzas1Click},
    {"Funkcje1", "Noc2", "Praca nocna i weekendowa", "", &DODE50V::zmienNoc},
    {"Funkcje1", "Cenaimpulsu1", "Cena impulsu", "", &DODE50V::zmienCene},
    {"Funkcje1", "Dzwonkiszkolne1", "Dzwonki szkolne", "", &DODE50V::zmienDzwonek},
    {"Funkcje1", "B1", "Bramofony", "", &DODE50V::bram1},
    {"Funkcje1", "Inneustwienia1", "Inne ustawienia", "", &DODE50V::Inne_3},
    {"Funkcje1", "Skroty", "Numery skrócone", "", &DODE50V::Skrocone},
    {"Funkcje1", "Aparatysystemowe1", "Aparaty systemowe", "", &DODE50V::Aparat1},
    {"Funkcje1", "Numerygrupowe1", "Numery grupowe", "", &DODE50V::Numerygrupowe1Click},
    {"Funkcje1", "FunkcjeISDN1", "Funkcje ISDN", "", &DODE50V::FunkcjeISDN},
    {"Funkcje1", "LCR1", "LCR", "", &DODE50V::LCR1Click},
    {"Funkcje1", "", "", "", nullptr},
    {"Funkcje1", "U1", "Uprawnienia abonentów", "", &DODE50V::Upraw_AB},
    {"Funkcje1", "Uprawnienialiniimiejskich1", "Uprawnienia linii miejskich", "", &DODE50V::miasta},
    {"Funkcje1", "Numerydozwolonezabronione1", "Numery dozwolone/zabronione", "", &DODE50V::zmienOgranicz},
    {"Funkcje1", "", "", "", nullptr},
    {"Funkcje1", "Numerykierunkowe1", "Numery kierunkowe", "", &DODE50V::kierunki},
    {"Funkcje1", "Taryfy1", "Taryfy", "", &DODE50V::zmienTar},
    {"Funkcje1", "Godzinyulg1", "Godziny ulg", "", &DODE50V::zmienUlgi},
    {"Funkcje1", "Dni1", "Dni świąteczne", "", &DODE50V::zmienSwieto},
    {"Funkcje1", "Kod3", "Kod", "", &DODE50V::zmienKod},
    {"", "Zerowania1", "Zerowania", "", nullptr},
    {"Zerowania1", "Przesaniepenejkonfiguracji1", "Przesłanie pełnej konfiguracji", "",
     &DODE50V::OnFullConfig},
    {"Zerowania1", "Zerowaniekodwindywidualnych1", "Zerowanie kodów indywidualnych", "", &DODE50V::Zerujkody},
    {"Zerowania1", "Zerowaniestatystyki1", "Zerowanie statystyki ", "", &DODE50V::ZerStat},
    {"Zerowania1", "", "", "", nullptr},
    {"Zerowania1", "Zer1", "Zerowanie bufora rozmów", "", &DODE50V::ZerujBuf},
    {"Zerowania1", "ZLicznik", "Zerowanie liczników", "", &DODE50V::ZerujLiczniki},
    {"Zerowania1", "Zerowaniewybranegolicznika1", "Zerowanie wybranego licznika", "", &DODE50V::ZerujLx},
    {"Zerowania1", "", "", "", nullptr},
    {"Zerowania1", "dostep", "Zmiana kodu dostępu do KRT", "", &DODE50V::dostepClick},
    {"Zerowania1", "Zerowaniecentrali1", "Zerowanie centrali", "", &DODE50V::Zerowaniecentrali1Click},
    {"", "Window1", "&Okna", "", nullptr},
    {"Window1", "WindowCascadeItem", "Kaskadowo", "", &DODE50V::WindowCascadeItemClick},
    {"Window1", "WindowTileItem", "Obok siebie", "", &DODE50V::WindowTileItemClick},
    {"Window1", "WindowArrangeItem", "Minimalizuj wszystkie", "", &DODE50V::WindowMinimizeItemClick},
    {"Window1", "WindowMinimizeItem", "Zamknij wszystkie", "", &DODE50V::zamknijWszystkie},
    {"", "Dodatkowe", "Dodatki", "", nullptr},
    {"Dodatkowe", "Retaryfikacja1", "Re-taryfikacja", "", &DODE50V::Retaryfikacja1Click},
    {"", "Ustawienia", "Ustawienia", "", nullptr},
    {"Ustawienia", "VAT1", "Stawka VAT", "", &DODE50V::VAT1Click},
    {"Ustawienia", "RS232", "Wybór RS232, USB lub TCP", "", &DODE50V::zmienRS},
    {"Ustawienia", "Font1", "Czcionka", "", &DODE50V::zmianaFontu},
    {"Ustawienia", "Wersjacentrali1", "Wersja programu w centrali", "", &DODE50V::zmienWW},
    {"Ustawienia", "Zegarek", "Wyświetlaj &Zegar", "", &DODE50V::ZegarekClick},
    {"", "ORBALIN1", "ZENKAR", "", nullptr},
    {"ORBALIN1", "SetBufor", "Ustaw bufor", "", &DODE50V::UstawBuf3},
    {"ORBALIN1", "WykonajEPROM1", "Wykonaj EPROM", "", &DODE50V::WykEprom},
    {"ORBALIN1", "Kopiowania1", "Kopiowania", "", &DODE50V::kopiuj},
    {"", "Help1", "&Pomoc", "", nullptr},
    {"Help1", "Zawartoscpomocy1", "Zawartość pomocy", "", &DODE50V::Pomoc_zawartosc},
    {"Help1", "Jakuzywacpomocy1", "Jak używac pomocy", "", &DODE50V::PomocUzycie},
    {"Help1", "Szukajwpomocy1", "Szukaj w pomocy", "", &DODE50V::PomocFind},
    {"Help1", "HelpAboutItem", "&O programie..", "", &DODE50V::HelpAboutItemClick},
};

// Submenus: rows whose name other rows give as their menu.
bool IsSubmenu(const char* name) {
  for (const MenuRow& row : kMenu) {
    if (qstrcmp(row.menu, name) == 0) return true;
  }
  return false;
}

QImage Glyph(QStyle::StandardPixmap icon) {
  return QApplication::style()->standardIcon(icon).pixmap(16, 16).toImage();
}

}  // namespace

MainClock::Tick MainClock::Step(const QTime& now) {
  Tick tick;
  text = QStringLiteral("%1 %2")
             .arg(now.hour(), 2, 10, QLatin1Char('0'))
             .arg(now.minute(), 2, 10, QLatin1Char('0'));
  if (hold > 0) {
    ++hold;
    tick.showPicture = hold > 2;
  }
  ++ticks;
  if (ticks & 2) text[2] = QLatin1Char(':');
  tick.refreshLcd = (ticks & 1) != 0;
  return tick;
}

QString ListingCaption(const QDateTime& when, int number) {
  const QDate d = when.date();
  const QTime t = when.time();
  return QStringLiteral("Wydruk wykonano   %1/%2/%3 godz. %4:%5.%6  (%7)")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'))
      .arg(t.hour(), 2, 10, QLatin1Char('0'))
      .arg(t.minute(), 2, 10, QLatin1Char('0'))
      .arg(t.second(), 2, 10, QLatin1Char('0'))
      .arg(number);
}

bool PrintingAvailable() {
  if (!QPrinterInfo::availablePrinters().isEmpty()) return true;
  // A PDF file can always be written.
  QPrinter pdf;
  pdf.setOutputFormat(QPrinter::PdfFormat);
  return pdf.isValid();
}

DODE50V::DODE50V(const QStringList& args, QWidget* parent) : QMainWindow(parent) {
  MainWindow = this;
  BuildWindow();
  // Every load and save from the start on, the settings' first, asks here.
  SetInterruptedSaveQuestion([this](const InterruptedSave& found) {
    return UserPrompt::Message(this, QStringLiteral("..UWAGA.."), InterruptedSaveText(found),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                               QMessageBox::Warning) == QMessageBox::Yes;
  });
  FormCreate(args);
}

DODE50V::~DODE50V() {
  // Closing the window hides the listings still open, and the frame then
  // reports another one active: no menu update may run on a window being
  // torn down.
  disconnect(m_mdi, nullptr, this, nullptr);
  FormDestroy();
  SetInterruptedSaveQuestion(nullptr);
  if (MainWindow == this) MainWindow = nullptr;
}

// ---------------------------------------------------------------------------
// Window

void DODE50V::BuildWindow() {
  setObjectName(QStringLiteral("DODE50V"));
  setWindowTitle(QStringLiteral("VE40w"));
  setWindowIcon(QIcon(ProgramPicture()));

  Wersja = new TExeVersion(this);
  Wersja->setObjectName(QStringLiteral("Wersja"));
  FlatHint1 = new TFlatHint(this);
  FlatHint1->setObjectName(QStringLiteral("FlatHint1"));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* speedPanel = new QWidget(central);
  speedPanel->setObjectName(QStringLiteral("SpeedPanel"));
  BuildToolBar(speedPanel);
  layout->addWidget(speedPanel);

  m_mdi = new QMdiArea(central);
  m_mdi->setObjectName(QStringLiteral("ClientArea"));
  m_mdi->viewport()->installEventFilter(this);
  layout->addWidget(m_mdi, 1);

  // Shown while a mouse button is held on the frame.
  Obrazek = new QLabel(central);
  Obrazek->setObjectName(QStringLiteral("Obrazek"));
  Obrazek->setAlignment(Qt::AlignCenter);
  Obrazek->setPixmap(ProgramPicture());
  Obrazek->hide();
  layout->addWidget(Obrazek);

  // The pattern font of the call listings; it is never shown.
  Wzor = new QTextEdit(central);
  Wzor->setObjectName(QStringLiteral("Wzor"));
  Wzor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Wzor->hide();

  Napisek = new QStatusBar(central);
  Napisek->setObjectName(QStringLiteral("Napisek"));
  Napisek->setSizeGripEnabled(false);
  layout->addWidget(Napisek);
  setCentralWidget(central);

  // Hints of the control under the mouse show here.
  Linia = new QStatusBar(this);
  Linia->setObjectName(QStringLiteral("Linia"));
  setStatusBar(Linia);

  BuildMenus();

  Czas = new QTimer(this);
  Czas->setObjectName(QStringLiteral("Czas"));
  Czas->setInterval(500);
  connect(Czas, &QTimer::timeout, this, &DODE50V::CzasPlus);
  Czas->start();
}

void DODE50V::BuildToolBar(QWidget* panel) {
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(1);
  const auto button = [this, panel, row](const char* name, const QString& hint, QStyle::StandardPixmap icon,
                                         void (DODE50V::*handler)()) {
    auto* b = new TFlatSpeedButton(panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    // Most show only a picture: a screen reader names them by their hint.
    b->setAccessibleName(hint);
    b->SetGlyph(Glyph(icon));
    if (handler) connect(b, &QAbstractButton::clicked, this, handler);
    row->addWidget(b);
    return b;
  };
  odb = button("odb", QStringLiteral("Odbiór rozmów z centrali (Cltr+Alt+R)"), QStyle::SP_ArrowDown,
               &DODE50V::zcentraliR);
  button("FlatSpeedButton2", QStringLiteral("Odczyt rozmów z dysku"), QStyle::SP_DialogOpenButton,
         &DODE50V::ladujR);
  button("FlatSpeedButton3", QStringLiteral("Przegladanie rozmów"), QStyle::SP_FileDialogDetailedView,
         &DODE50V::Przegladanie);
  button("FlatSpeedButton4", QStringLiteral("Liczniki abonenckie"), QStyle::SP_FileDialogListView,
         &DODE50V::liczPres);
  button("FlatSpeedButton5", QStringLiteral("Informacja umieszczana na wydrukach"),
         QStyle::SP_MessageBoxInformation, &DODE50V::Infor);
  kluczyk =
      button("kluczyk", QStringLiteral("Kod centrali"), QStyle::SP_DialogApplyButton, &DODE50V::zmienKod);
  kluczyk->SetGlyph(QImage());
  kluczyk->setText(QStringLiteral("Poziom 0"));
  kluczyk->setAccessibleName(QString());  // named by its caption, the access level
  kluczyk->setFixedWidth(kluczyk->fontMetrics().horizontalAdvance(kluczyk->text()) + 16);
  auto* kkal = button("KKal", QStringLiteral("Kalendarz wlacz/wylacz"), QStyle::SP_FileDialogInfoView,
                      &DODE50V::kalendarz);
  kkal->SetGroupIndex(1);
  kkal->hide();

  row->addSpacing(8);
  LCD = new TLCDScreen(panel);
  LCD->setObjectName(QStringLiteral("LCD"));
  LCD->SetNoOfLines(1);
  LCD->SetNoOfChars(5);
  LCD->SetPixelSize(Lcd::pix2x2);
  LCD->SetPixelSpacing(1);
  LCD->SetCharSpacing(1);
  LCD->SetLineSpacing(1);
  LCD->SetBorderSpace(4);
  LCD->SetPixelOn(0x00FFFF);   // yellow
  LCD->SetPixelOff(0x008080);  // olive
  LCD->SetColor(0x000000);
  LCD->SetIntensity(255);
  LCD->hide();
  row->addWidget(LCD);
  row->addStretch(1);

  Image1 = new QLabel(panel);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(ProgramPicture().scaledToHeight(28, Qt::SmoothTransformation));
  Image1->installEventFilter(this);
  row->addWidget(Image1);
}

void DODE50V::BuildMenus() {
  QHash<QString, QMenu*> menus;
  for (const MenuRow& row : kMenu) {
    const QString name = QString::fromUtf8(row.name);
    const QString caption = QString::fromUtf8(row.caption);
    QMenu* parentMenu = menus.value(QString::fromUtf8(row.menu));
    if (name.isEmpty()) {
      if (parentMenu) parentMenu->addSeparator();
      continue;
    }
    QAction* action = nullptr;
    if (IsSubmenu(row.name)) {
      QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
      menu->setObjectName(name);
      menus.insert(name, menu);
      action = menu->menuAction();
    } else {
      action = new QAction(caption, this);
      if (parentMenu) {
        parentMenu->addAction(action);
      } else {
        menuBar()->addAction(action);  // a command right on the menu bar
      }
      if (row.handler) connect(action, &QAction::triggered, this, row.handler);
    }
    action->setObjectName(name);
    if (*row.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
    m_items.insert(name, action);
  }
  m_items.value(QStringLiteral("Zegarek"))->setCheckable(true);
  m_items.value(QStringLiteral("Zerowaniecentrali1"))->setEnabled(false);

  // The list of open listings under "&Okna".
  m_windowMenu = menus.value(QStringLiteral("Window1"));
  connect(m_windowMenu, &QMenu::aboutToShow, this, &DODE50V::FillWindowMenu);
}

void DODE50V::FillWindowMenu() {
  qDeleteAll(m_windowListActions);
  m_windowListActions.clear();
  const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
  if (!windows.isEmpty()) m_windowListActions.append(m_windowMenu->addSeparator());
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* w = windows[i];
    QAction* a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle()));
    a->setCheckable(true);
    a->setChecked(w == m_mdi->activeSubWindow());
    connect(a, &QAction::triggered, m_mdi, [this, w] { m_mdi->setActiveSubWindow(w); });
    m_windowListActions.append(a);
  }
}

void DODE50V::ShowModal(QWidget* form) {
  if (auto* dialog = qobject_cast<QDialog*>(form)) dialog->exec();
  UpdateMenuItems();
}

void DODE50V::ShowAccessLevel() {
  kluczyk->setText(QStringLiteral("Poziom %1").arg(AccessLevel));
  odb->setEnabled(AccessLevel != 0);
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

void DODE50V::FormCreate(const QStringList& args) {
  // 1. Start values.
  CallCount = 0;
  FirmwareVersion = 3;
  TcpMode = 0;
  AccessLevel = 0;
  ExchangeVersionFlag = 1;
  CallFont = Wzor->font();

  // 2. The menus follow the active window.
  m_activeFormConnection = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateMenuItems(); });
  connect(m_mdi, &QMdiArea::subWindowActivated, this, &DODE50V::UpdateMenuItems);

  // 3. The image starts zeroed (a full send before any receive must not send
  // leftovers), then the areas whose empty state is 0xFF.
  ConfigImage.fill(0);
  ClearDoorPhones();
  ClearGroupNumbers();
  ClearDdiTable();
  NumbersList.fill(0);

  // 4. Command line.
  const StartupArgs startup = ParseCommandLine(args);
  if (startup.accessLevel >= 0) AccessLevel = startup.accessLevel;

  // 5, 6. Presets.
  CallSelection = CallSelectionT{};
  ModemOn = 0;
  DialMode = 0;
  AsciiPrinterPort = 0;
  VatPercent = 22;
  DialNumber.clear();
  m_items.value(QStringLiteral("Zegarek"))->setChecked(false);
  ModemInitString = QString::fromLatin1(DefaultModemInitString);

  // 7, 8. Serial ports.
  SetSerialPorts(EnumerateSerialPorts());

  // 9. Settings, each only when present.
  {
    QString error;
    m_settingsRead = SettingsReadable(&error);
    if (!m_settingsRead) {
      UserPrompt::FileError(this, QStringLiteral("Nie można odczytać ustawień"), SettingsFilePath(), error);
    } else {
      const std::unique_ptr<QSettings> settings = OpenSettings();
      if (SettingsExist(*settings)) {
        const int zegar = ReadSettings(*settings);
        m_items.value(QStringLiteral("Zegarek"))->setChecked((zegar & 1) != 0);
      }
    }
  }
  if (PortCount == 0) PortIndex = -1;

  // 10.
  DialNumber = DialNumber.left(DialNumberMax);
  SetNapisek(QStringLiteral("Brak rozmów"));
  SetImageLe16(Area::CallBufferControl, 0);

  // 11. The program's own version.
  Image1->setToolTip(QStringLiteral("Program VORTENS40 Ver %1.%2  (%3.%4)")
                         .arg(Wersja->GetMajorVersion(), Wersja->GetMinorVersion(), Wersja->GetRelease(),
                              Wersja->GetBuild()));
  Image1->setStatusTip(Image1->toolTip());

  // 12.
  SetMenuCTIVisible(FirmwareVersion == 3);

  // 13. Numbers list.
  {
    QString error;
    m_numbersList = NumbersListFile(QDir::current().filePath(NumbersListFileName));
    if (!m_numbersList.Load(&error))
      UserPrompt::FileError(this, QStringLiteral("Nie można odczytać wykazu numerów"), m_numbersList.Path(),
                            error);
  }

  // 14. Start-up file, named whole.
  if (startup.fileKind == 'k') {
    LoadConfigFile(startup.fileName);
  } else if (startup.fileKind == 'r') {
    LoadCallFile(startup.fileName, 6);
  }

  // 15. Tool bar.
  ShowAccessLevel();

  // 16. A start never keeps a least-cost-routing table, not even from the
  // start-up file.
  LcrFullReset();

  UpdateMenuItems();
}

namespace {
const QString kLeftAsItWas =
    QStringLiteral("Plik nie dał się odczytać przy uruchomieniu programu, więc pozostawiono go bez zmian.");
}  // namespace

QString InterruptedSaveText(const InterruptedSave& found) {
  const QString began = QDateTime::fromMSecsSinceEpoch(found.began)
                            .toLocalTime()
                            .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  return QStringLiteral(
             "Zapis pliku:\n%1\nrozpoczęty %2 nie został dokończony (program przerwano albo zabrakło "
             "zasilania). Plik może mieć część nowej i część poprzedniej treści.\n\n"
             "Poprzednia treść pliku jest zachowana w kopii:\n%3\n\n%4")
      .arg(found.file, began, found.copy,
           found.saving
               ? QStringLiteral(
                     "Przywrócić poprzednią treść pliku zamiast go teraz zapisywać? \"Nie\" zapisze "
                     "plik, a kopia zostanie usunięta.")
               : QStringLiteral("Przywrócić poprzednią treść pliku przed odczytem? \"Nie\" odczyta plik w "
                                "obecnej postaci, a kopia zostanie usunięta."));
}

QString NumbersListConflictText(const QString& path) {
  return QStringLiteral(
             "Wykaz numerów zmienił się na dysku po uruchomieniu programu (zapisała go inna kopia "
             "programu?):\n"
             "%1\n\n"
             "Zapisać wykaz numerów z tego okna w jego miejsce? Zmiany zapisane przez tamtą kopię zostaną "
             "utracone. \"Nie\" zostawia plik bez zmian, a zmiany wykazu z tego okna nie zostaną zapisane.")
      .arg(path);
}

void DODE50V::FormDestroy() {
  if (m_destroyed) return;
  m_destroyed = true;
  Czas->stop();

  // 1. Numbers list, only when it was read at start (or there was none): the
  // list held now would replace one that was never read. It is written only
  // when it changed here, so that a copy of the program that changed nothing
  // leaves the list another copy saved; over a file another copy saved since
  // the start only when the user says so; and not at all when the file
  // already holds this list (another copy saved the same), as there is then
  // nothing to lose and nothing to write.
  QString error;
  const QString numbersList = m_numbersList.Path();
  if (!m_numbersList.Read()) {
    UserPrompt::FileError(this, QStringLiteral("Nie zapisano wykazu numerów"), numbersList, kLeftAsItWas);
  } else if (m_numbersList.ListChanged() && !m_numbersList.FileHoldsList()) {
    const bool overwrite =
        !m_numbersList.FileChanged() ||
        UserPrompt::Message(this, QStringLiteral("..UWAGA.."), NumbersListConflictText(numbersList),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                            QMessageBox::Question) == QMessageBox::Yes;
    if (overwrite && !m_numbersList.Save(&error))
      UserPrompt::FileError(this, QStringLiteral("Nie można zapisać wykazu numerów"), numbersList, error);
  }

  // 2. Settings, by the same rule.
  if (!m_settingsRead) {
    UserPrompt::FileError(this, QStringLiteral("Nie zapisano ustawień"), SettingsFilePath(), kLeftAsItWas);
  } else {
    const std::unique_ptr<QSettings> settings = OpenSettings();
    if (!WriteSettings(*settings, ClockShown(), &error))
      UserPrompt::Message(this, QStringLiteral("..UWAGA.."), error);
  }

  // 3. Stop following the active window.
  disconnect(m_activeFormConnection);

  // 4. Serial port.
  CloseComHandle();
}

QString DODE50V::NapisekText() const { return Napisek->currentMessage(); }

void DODE50V::SetNapisek(const QString& text) { Napisek->showMessage(text); }

bool DODE50V::ClockShown() const { return m_items.value(QStringLiteral("Zegarek"))->isChecked(); }

void DODE50V::SetMenuCTIVisible(bool visible) {
  m_items.value(QStringLiteral("MenuCTI"))->setVisible(visible);
}

// ---------------------------------------------------------------------------
// Menus by access level

void DODE50V::UpdateMenuItems() {
  if (m_destroyed) return;
  const bool listings = !m_mdi->subWindowList().isEmpty();
  for (const char* name : {"WindowCascadeItem", "WindowTileItem", "WindowArrangeItem", "WindowMinimizeItem"})
    m_items.value(QString::fromLatin1(name))->setEnabled(listings);

  const auto enable = [this](std::initializer_list<const char*> names, bool on) {
    for (const char* name : names) m_items.value(QString::fromLatin1(name))->setEnabled(on);
  };
  enable({"OdczytrozmwzKRT1", "FileOpenItem", "DyskRozmowy", "RozmowyR"}, AccessLevel > 0);
  enable({"VAT1", "Raportzpracycentrali1", "Wyswietlaczcentrali1"}, AccessLevel > 1);
  enable({"Zerowania1", "Retaryfikacja1", "Blok6"}, AccessLevel > 2);
  enable({"Zerowaniecentrali1", "dostep"}, AccessLevel > 3);
  m_items.value(QStringLiteral("ORBALIN1"))->setVisible(AccessLevel > 7);
}

void DODE50V::ShowHintInStatusBar(const QString& hint) { Linia->showMessage(hint); }

// ---------------------------------------------------------------------------
// Files

// Loads an image file, saying in a message why nothing was loaded. A file
// that holds no byte changes nothing and is not taken for a loaded one: the
// record count and the status keep naming what the image holds.
static bool LoadImageReported(QWidget* parent, const QString& path, qsizetype limit, const QString& what,
                              qsizetype* loaded) {
  QString error;
  if (!LoadImageFile(path, limit, &error, loaded)) {
    UserPrompt::FileError(parent, what, path, error);
    return false;
  }
  if (*loaded == 0) {
    UserPrompt::FileError(parent, what, path, QStringLiteral("Plik jest pusty."));
    return false;
  }
  return true;
}

bool DODE50V::LoadConfigFile(const QString& path) {
  qsizetype loaded = 0;
  if (!LoadImageReported(this, path, ConfigFileLimit, QStringLiteral("Nie można odczytać pliku konfiguracji"),
                         &loaded))
    return false;
  CallCount = 0;
  SetNapisek(NoCallsFileStatus(path));
  return true;
}

bool DODE50V::LoadCallFile(const QString& path, int blanksBeforeFile) {
  qsizetype loaded = 0;
  if (!LoadImageReported(this, path, CallFileLoadLimit, QStringLiteral("Nie można odczytać pliku rozmów"),
                         &loaded))
    return false;
  // Never more calls than the file holds: the rest would be stale records.
  CallCount = std::min(CallCountFromImage(), CallsInFileLength(loaded));
  SetNapisek(CallCount == 0 ? NoCallsFileStatus(path) : CallsFileStatus(CallCount, path, blanksBeforeFile));
  return true;
}

// Saves image bytes 0..length-1, saying what failed in a message box.
static bool SaveImageReported(QWidget* parent, const QString& path, qsizetype length, const QString& what,
                              int recordCount = -1) {
  QString error;
  if (SaveImageFile(path, length, &error, recordCount)) return true;
  UserPrompt::FileError(parent, what, path, error);
  return false;
}

bool DODE50V::SaveConfigFile(const QString& path) {
  return SaveImageReported(this, path, ConfigFileLimit,
                           QStringLiteral("Nie można zapisać pliku konfiguracji"));
}

bool DODE50V::SaveCallFile(const QString& path, qsizetype length) {
  // The file says how many records it carries. The image's count bytes may
  // hold what a buffer reset sent to the exchange (0, or the description's
  // number) while the calls are still held: a file counting those would
  // reload without them.
  return SaveImageReported(this, path, length, QStringLiteral("Nie można zapisać pliku rozmów"),
                           CallsInFileLength(length));
}

void DODE50V::FileOpenItemClick() {
  const QString name = UserPrompt::OpenFileName(this, kZdysku);
  if (!name.isEmpty()) LoadConfigFile(name);
}

void DODE50V::FileSaveItemClick() {
  const QString name = UserPrompt::SaveFileName(this, kNaDysk);
  if (!name.isEmpty()) SaveConfigFile(name);
}

void DODE50V::ladujR() {
  const QString name = UserPrompt::OpenFileName(this, kZDyskuR);
  if (!name.isEmpty()) LoadCallFile(name);
}

void DODE50V::zapiszR() {
  // The length is taken before the chooser is shown.
  const qsizetype length = CallFileLength();
  const QString name = UserPrompt::SaveFileName(this, kNaDyskZ);
  if (!name.isEmpty()) SaveCallFile(name, length);
}

void DODE50V::WykEprom() {
  QString error;
  if (!BuildFirmware(QDir::currentPath(), &error))
    UserPrompt::FileError(this, QStringLiteral("Nie można zbudować pliku EPROM"),
                          QDir::current().filePath(FirmwareOutputName), error);
}

void DODE50V::FileExitItemClick() { close(); }

// ---------------------------------------------------------------------------
// Transfers

void DODE50V::zcentrali() {
  RunTransfer(ReadConfig);
  // The read runs up to 0x83FF, over the first records of calls held before:
  // once it has completed, no count may stand for them. A read that did not
  // complete has put the image back, and the calls and their status stay.
  if (TransferOk == 1) {
    CallCount = 0;
    SetNapisek(kNoCallsFromExchange);
  }
  UpdateMenuItems();
}

void DODE50V::zcentraliR() {
  // The image stays whole, configuration and calls with their count and
  // status, unless a complete new set takes its place: the calls held are
  // priced by the configuration beside them, so a receive that got the
  // exchange's configuration but not its calls must not keep the one half.
  // Either read may fail, be aborted or find no exchange.
  const std::vector<std::uint8_t> heldImage(ConfigImage.begin(), ConfigImage.end());
  const int heldCount = CallCount;
  const QString heldStatus = NapisekText();
  bool replaced = false;

  TransferBusy = 1;
  RunTransfer(ReadConfig);
  // The version byte comes with the configuration, so the report depends on
  // that read alone.
  const bool configRead = TransferOk == 1 && TransferRequest.operation != Aborted;
  const int exchangeVersion = ConfigImage[Area::ExchangeProgramVersion];
  if (configRead) {
    CallCount = CallCountFromImage();
    if (CallCount == 0) {
      SetNapisek(kNoCallsFromExchange);
      replaced = true;  // the exchange holds none: an empty new set
    } else {
      SetNapisek(
          QStringLiteral("Ilosc rozmów : %1    ( Dane z centrali )").arg(CallCount, 4, 10, QLatin1Char('0')));
      TransferBusy = 1;
      RunTransfer(ReadCalls);
      replaced = TransferOk == 1 && TransferRequest.operation != Aborted;
    }
  }
  if (!replaced) {
    std::copy(heldImage.begin(), heldImage.end(), ConfigImage.begin());
    CallCount = heldCount;
    SetNapisek(heldStatus);
  }

  if (configRead) {
    UserPrompt::Message(this, QStringLiteral("Uwaga"),
                        QStringLiteral("Wersja programu %1.0%2 \nWersja programu centrali %3.0%4 \n%5")
                            .arg(VersionMajor.toInt())
                            .arg(VersionMinor.toInt())
                            .arg(exchangeVersion >> 4)
                            .arg(exchangeVersion & 0x0F)
                            .arg(FirmwareRangeText(FirmwareVersion)),
                        QMessageBox::Ok);
  } else {
    UserPrompt::Message(this, QStringLiteral("Uwaga"), QStringLiteral("Wersja nieznana"), QMessageBox::Ok);
  }
  UpdateMenuItems();
}

void DODE50V::ZerujBuf() {
  if (!UserPrompt::Confirm(this, QStringLiteral("Bufor bedzie wyzerowany !\nKontynuowac ?"))) return;
  RunPreparedWrite(WriteBlock, Area::CallBufferControl, 16, PrepareCallBufferReset);
}

void DODE50V::ZerujLiczniki() {
  if (!UserPrompt::Confirm(this, QStringLiteral("Wszystkie liczniki bedą wyzerowane !!\n   Kontynuowac ?")))
    return;
  RunPreparedWrite(WriteBlock, Area::MeterResetCommand, 16, [] { PrepareMeterReset(0, true); });
}

void DODE50V::ZerujLx() {
  LineChoice = 10;
  if (KtoryL) KtoryL->exec();
  UpdateMenuItems();
  if (LineChoice == LineChoiceNone) {
    UserPrompt::Message(this, QStringLiteral("..UWAGA.."), QStringLiteral("Brak abonenta o takim numerze !"),
                        QMessageBox::Ok);
    return;
  }
  if (LineChoice == LineChoiceCancelled) return;
  RunPreparedWrite(WriteBlock, Area::MeterResetCommand, 16, [] { PrepareMeterReset(LineChoice, false); });
}

void DODE50V::UstawBuf3() {
  if (!UserPrompt::Confirm(this, QStringLiteral("Bufor bedzie ustawiony !\nKontynuowac ?"))) return;
  RunPreparedWrite(WriteBlock, Area::CallBufferControl, 16, PrepareCallBufferSet);
}

void DODE50V::Zerowaniecentrali1Click() {
  if (!UserPrompt::Confirm(this, QStringLiteral("CENTRALA BEDZIE WYZEROWANA !\nKontynuowac ?"))) return;
  if (!UserPrompt::Confirm(this, QStringLiteral("Jesteś pewien ?"))) return;
  if (!UserPrompt::Confirm(this, QStringLiteral("Jesteś pewien ze jesteś pewien ?"))) return;
  // Each block goes whatever the one before gave, but "Przerwij" ends the
  // reset. A block the exchange did not take goes back to what it was; those
  // it took keep their reset bytes.
  RunPreparedWrite(WriteBlock, Area::LcrTable, Area::LcrSendLength, PrepareRoutingTableReset);
  if (Transmit->UserAbort()) return;
  RunPreparedWrite(WriteBlock, Area::TrunkGroupNames, 256, PrepareTrunkGroupNamesReset);
  if (Transmit->UserAbort()) return;
  RunPreparedWrite(WriteBlock, Area::ExchangeResetCommand, 16, PrepareExchangeResetCommand);
}

void DODE50V::Zerujkody() {
  if (!UserPrompt::Confirm(this, QStringLiteral("Kody indywidualne będą ustawione na: 8517 \nKontynuować ?")))
    return;
  RunPreparedWrite(WriteProgram, Area::BlockingCodes, 192, PrepareIndividualCodeReset);
}

void DODE50V::ZerStat() {
  if (!UserPrompt::Confirm(
          this, QStringLiteral("Statystyka rozmów przychodzących będzie wyzerowana.\nKontynuować ?")))
    return;
  RunPreparedWrite(WriteBlock, Area::AnsweredCallCounters, 16, PrepareStatisticsReset);
}

void DODE50V::OnFullConfig() {
  if (!UserPrompt::Confirm(this,
                           QStringLiteral("Nastąpi przesłanie pełnej konfiguracji,upewnij się że wszystkie "
                                          "ustawienia są poprawne !\nKontynuowac ?")))
    return;
  struct Step {
    int op, offset, length;
  };
  static constexpr Step kSteps[] = {
      {WriteBlock, 0x0800, 96},     {WriteBlock, 0x1B60, 256},   {WriteBlock, 0x3C00, 1024},
      {WriteBlock, 0x2000, 1024},   {WriteBlock, 0x25C0, 24},    {WriteProgram, 0x05B0, 16},
      {WriteProgram, 0x1000, 4080}, {WriteProgram, 0x2400, 480}, {WriteProgram, 0x25A0, 16},
      {WriteProgram, 0x25F0, 3605}, {WriteClock, 0, 0},          {WriteBlock, 0x6000, 8146},
      {WriteBlock, 0x5200, 256},
  };
  for (const Step& s : kSteps) {
    if (s.offset == Area::LcrTable) LcrStoreCrc();
    if (RunTransfer(s.op, s.offset, 0, s.length) != 0 || Transmit->UserAbort()) return;
  }
}

// ---------------------------------------------------------------------------
// Access

namespace {

// The image ranges the code reads fill, held to be put back: the reads serve
// the code check and the code dialog only. What they bring (the reset and
// display commands, the prices, codes, MSN table, discount hours, holidays,
// bells and restrictions of the exchange) must not take the place of what
// the image held, or a later save or full send would carry it unnoticed.
class HeldCodeAreas {
 public:
  HeldCodeAreas()
      : m_a(Save(Area::CodeReadSaveRange, Area::CodeReadSaveLength)), m_b(Save(Area::CodeAreasB, 1024)) {}
  void Restore() const {
    Put(Area::CodeReadSaveRange, m_a);
    Put(Area::CodeAreasB, m_b);
  }
  static std::vector<std::uint8_t> Save(int offset, int length) {
    return std::vector<std::uint8_t>(ConfigImage.begin() + offset, ConfigImage.begin() + offset + length);
  }
  static void Put(int offset, const std::vector<std::uint8_t>& bytes) {
    std::copy(bytes.begin(), bytes.end(), ConfigImage.begin() + offset);
  }

 private:
  std::vector<std::uint8_t> m_a, m_b;
};

}  // namespace

void DODE50V::zmienKod() {
  const HeldCodeAreas held;
  // A level code that is not read afresh can never match a typed code.
  for (int n = 0; n < 4; ++n) ConfigImage[Area::AccessCodes + 8 * n] = 0xFE;

  TransferResult = 0;
  if (RunTransfer(ReadCodesA) == 0 && !Transmit->UserAbort()) RunTransfer(ReadCodesB);

  if (Kod && Kod->exec() == TKod::ResultChecked) {
    QApplication::beep();
    if (AccessLevel == 0)
      UserPrompt::Message(this, QStringLiteral("..UWAGA.."), QStringLiteral("Podano zly kod !"),
                          QMessageBox::Ok);
  }
  // Whatever the prompt gave: the marks go with the rest.
  held.Restore();

  if (AccessLevel == 7) {
    AccessLevel = 0;
    WriteDefaultLevelCodes();
    RunTransfer(WriteProgram, Area::AccessCodes, 0, 32);
  }
  ShowAccessLevel();
  UpdateMenuItems();
}

void DODE50V::dostepClick() {
  const HeldCodeAreas held;
  TransferResult = 0;
  const bool read = RunTransfer(ReadCodesA) == 0 && !Transmit->UserAbort() && RunTransfer(ReadCodesB) == 0 &&
                    !Transmit->UserAbort();
  if (!read) {
    held.Restore();
    return;
  }
  ShowModal(Zmiana_kodu);
  // The four codes stay as the dialog left them; the rest goes back.
  const std::vector<std::uint8_t> codes = HeldCodeAreas::Save(Area::AccessCodes, 32);
  held.Restore();
  HeldCodeAreas::Put(Area::AccessCodes, codes);
}

// ---------------------------------------------------------------------------
// Dialogs, windows, settings, help

void DODE50V::Infor() { ShowModal(druk); }

void DODE50V::zmienWW() { ShowModal(WersjaCT); }

void DODE50V::zmienAp() { ShowModal(Wysw); }

void DODE50V::AbZAj() { ShowModal(Lampki); }

void DODE50V::zmienRS() { ShowModal(KtoryPort); }
void DODE50V::kopiuj() { ShowModal(Kopiuj); }

void DODE50V::Upraw_AB() { ShowModal(UprAb); }

void DODE50V::miasta() { ShowModal(Linie); }

void DODE50V::VAT1Click() { ShowModal(ZmianaVat); }

void DODE50V::zmienCene() { ShowModal(Cena); }

void DODE50V::zmienTar() { ShowModal(Taryfy); }

void DODE50V::zmienUlgi() { ShowModal(Ulgi); }

void DODE50V::LCR1Click() { ShowModal(LCRForm); }

void DODE50V::kierunki() { ShowModal(NKierunkowy); }

void DODE50V::MenuCTIClick() {
  CTIForm = new TCTIForm(this);
  ShowModal(CTIForm);
  delete CTIForm;
  CTIForm = nullptr;
}

void DODE50V::DataCzas1Click() { ShowModal(Data); }

void DODE50V::zmienNoc() { ShowModal(Noc); }

void DODE50V::zmienDzwonek() { ShowModal(Dzwonki); }

void DODE50V::bram1() { ShowModal(Brama); }

void DODE50V::Inne_3() { ShowModal(Inne); }

void DODE50V::zmienOgranicz() { ShowModal(Ogranicz); }

void DODE50V::zmienSwieto() { ShowModal(Swieta); }

void DODE50V::Skrocone() { ShowModal(Skrot); }

void DODE50V::Aparat1() { ShowModal(Aparat); }

void DODE50V::NoweKody() { ShowModal(Kody_2); }

void DODE50V::Numerygrupowe1Click() { ShowModal(G_rupy); }

void DODE50V::FunkcjeISDN() { ShowModal(i_sdn); }

void DODE50V::HelpAboutItemClick() { ShowModal(OprogM); }

void DODE50V::Przegladanie() {
  CallSelection.accepted = 1;
  if (wybierz->exec() != Twybierz::ResultBrowse) return;
  const QDateTime now = QDateTime::currentDateTime();
  if (!PrintingAvailable()) {
    UserPrompt::Message(this, QStringLiteral("..UWAGA.."), QStringLiteral("Brak zainstalowanej drukarki"));
    return;
  }
  CreateMDIChild(ListingCaption(now, static_cast<int>(m_mdi->subWindowList().size()) + 1));
}

TMDIChild* DODE50V::CreateMDIChild(const QString& caption) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto* child = new TMDIChild;
  QApplication::restoreOverrideCursor();
  child->SetLogo(ProgramPicture().scaledToHeight(48, Qt::SmoothTransformation).toImage());
  child->setWindowTitle(caption);
  QMdiSubWindow* window = m_mdi->addSubWindow(child);
  window->setWindowIcon(windowIcon());
  // As much of the grid as the frame shows, cascading from the last one.
  const QSize area = m_mdi->viewport()->size();
  window->resize(std::max(400, area.width() * 9 / 10), std::max(300, area.height() * 9 / 10));
  const int step = 24 * static_cast<int>((m_mdi->subWindowList().size() - 1) % 4);
  window->move(step, step);
  child->show();
  UpdateMenuItems();
  return child;
}

void DODE50V::liczPres() { ShowModal(Flicznik); }

void DODE50V::Statystyka() { ShowModal(Stat); }

void DODE50V::Raporcik() { ShowModal(Raport); }

void DODE50V::Retaryfikacja1Click() {
  if (!UserPrompt::Confirm(this, QStringLiteral("Nastąpi przetaryfikowanie rozmów aktualnie załadowanych !\n"
                                                "Kontynuowac ?")))
    return;
  if (!UserPrompt::Confirm(
          this, QStringLiteral("Czy wszystkie dane do retaryfikacji są poprawne ?\nKontynuowac ?")))
    return;
  const RetariffResult result = RetariffCalls();
  QString text = QStringLiteral("Retaryfikacja zakończona !");
  if (result.capped > 0)
    text += QStringLiteral("\nRozmów z liczbą impulsów ograniczoną do %1: %2")
                .arg(ExchangeVersionFlag == 1 ? MaxLongPulses : MaxShortPulses)
                .arg(result.capped);
  UserPrompt::Message(this, QStringLiteral("..UWAGA.."), text);
}

void DODE50V::WindowCascadeItemClick() { m_mdi->cascadeSubWindows(); }

void DODE50V::WindowTileItemClick() { m_mdi->tileSubWindows(); }

void DODE50V::WindowMinimizeItemClick() {
  const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->showMinimized();
}

void DODE50V::zamknijWszystkie() {
  const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->close();
  UpdateMenuItems();
}

void DODE50V::zmianaFontu() {
  if (!PrintingAvailable()) {
    UserPrompt::Message(this, QStringLiteral("..UWAGA.."), QStringLiteral("Brak zainstalowanej drukarki"),
                        QMessageBox::Ok);
    return;
  }
  // Whichever button closes the dialog, the listings take its font.
  QFont font = UserPrompt::ChooseFont(this, CallFont);
  if (font.pointSize() > 0) font.setPointSize(std::clamp(font.pointSize(), 7, 20));
  CallFont = font;
}

void DODE50V::ZegarekClick() {
  // The action has toggled its own check mark; the clock follows at the next tick.
}

void DODE50V::Pomoc_zawartosc() { ShowHelpContents(this); }

void DODE50V::PomocUzycie() { ShowHelpOnHelp(this); }

void DODE50V::PomocFind() { ShowHelpSearch(this, QString()); }

// ---------------------------------------------------------------------------
// Clock and the held-button picture

void DODE50V::CzasPlus() {
  const MainClock::Tick tick = m_clock.Step(QTime::currentTime());
  if (tick.showPicture) Obrazek->show();
  if (!ClockShown()) {
    LCD->hide();
    return;
  }
  LCD->show();
  if (tick.refreshLcd) {
    LCD->ClearLines();
    LCD->AddLine(m_clock.text);
    // Read out as a time, whether the colon is lit at the moment or not.
    QString time = m_clock.text;
    time[2] = QLatin1Char(':');
    if (LCD->accessibleName() != time) LCD->setAccessibleName(time);
  }
}

void DODE50V::MyszkaDw() { m_clock.MouseDown(); }

void DODE50V::MyszkaUp() {
  m_clock.MouseUp();
  Obrazek->hide();
}

void DODE50V::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  // The end of a frame "Przerwij" cut may still be going out: quitting would
  // drop it, and the exchange would swallow the next program's frames.
  CloseSerialPortWhenSent(this);
  QCoreApplication::quit();
}

bool DODE50V::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_mdi->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) MyszkaDw();
    if (event->type() == QEvent::MouseButtonRelease) MyszkaUp();
  } else if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
    zmienKod();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}
