/*
 * Builds the main window and runs its whole life: BuildWindow creates the widgets, then FormCreate
 * sets the start values, clears the configuration image, applies the command line, settings and
 * serial ports, loads the numbers list and an optional start-up file. FormDestroy runs once, from
 * the destructor, and saves the numbers list and settings and closes the serial port. BuildWindow
 * must come before FormCreate, because FormCreate reads Wzor's font and sets the tool bar, action
 * and status widgets. The file menu slots ask for a name through UserPrompt and go through the
 * Load/Save*File methods. Those wrap the image file helpers, report failures and keep CallCount
 * and the Napisek status text in step with what was loaded.
 */
#include "dode50v.h"

#include "commandline.h"
#include "configimage.h"
#include "files.h"
#include "globals.h"
#include "lcr.h"
#include "serialports.h"
#include "settings.h"
#include "userprompt.h"
#include "version.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Global pointer to the one main window, set by the constructor and cleared by the destructor.
DODE50V* MainWindow = nullptr;

namespace {
// Dialog descriptors: a "|"-separated filter list, a default extension and, for the two save
// dialogs only, a pattern as third value.
const UserPrompt::FileDialog kZdysku{QStringLiteral("Pliki KRT40 (*.k40)|*.k40|Wszystkie pliki (*.*)|*.*"),
                                     QStringLiteral("k40"), QString()};
const UserPrompt::FileDialog kNaDysk{QStringLiteral("Pliki KRT40 (*.k40)|*.k40|Wszystkie pliki (*.*)|*.*"),
                                     QStringLiteral("k40"), QStringLiteral("*.k40")};
const UserPrompt::FileDialog kZDyskuR{QStringLiteral("Pliki rozmów KRT40 (*.r40)|*.r40|Wszystkie pliki (*.*)|*.*"),
                                      QString(), QString()};
const UserPrompt::FileDialog kNaDyskZ{QStringLiteral("Rozmowy KRT40 (*.r40)|*.r40|Wszystkie pliki (*.*)|*.*"),
                                      QStringLiteral("r40"), QStringLiteral("*.r40")};
}  // namespace

// The global is assigned before BuildWindow and FormCreate, so it is already set while
// construction runs.
DODE50V::DODE50V(const QStringList& args, QWidget* parent) : QMainWindow(parent) {
  MainWindow = this;
  BuildWindow();
  FormCreate(args);
}

// The global is cleared only while it still points here, so a pointer to another window is not
// erased.
DODE50V::~DODE50V() {
  FormDestroy();
  if (MainWindow == this) MainWindow = nullptr;
}

void DODE50V::BuildWindow() {
  setObjectName(QStringLiteral("DODE50V"));
  setWindowTitle(QStringLiteral("VE40w"));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* speedPanel = new QWidget(central);
  speedPanel->setObjectName(QStringLiteral("SpeedPanel"));
  auto* speedLayout = new QHBoxLayout(speedPanel);
  speedLayout->setContentsMargins(2, 2, 2, 2);
  odb = new QToolButton(speedPanel);
  odb->setObjectName(QStringLiteral("odb"));
  kluczyk = new QToolButton(speedPanel);
  kluczyk->setObjectName(QStringLiteral("kluczyk"));
  kluczyk->setText(QStringLiteral("Poziom 0"));
  Image1 = new QLabel(speedPanel);
  Image1->setObjectName(QStringLiteral("Image1"));
  speedLayout->addWidget(odb);
  speedLayout->addWidget(kluczyk);
  speedLayout->addStretch(1);
  speedLayout->addWidget(Image1);
  layout->addWidget(speedPanel);

  m_mdi = new QMdiArea(central);
  m_mdi->setObjectName(QStringLiteral("ClientArea"));
  // Stretch 1 gives the MDI area all spare height; the tool panel and Napisek keep their natural
  // size.
  layout->addWidget(m_mdi, 1);

  // The pattern font of the call listings; it is never shown.
  Wzor = new QTextEdit(central);
  Wzor->setObjectName(QStringLiteral("Wzor"));
  // A fixed-pitch system font; FormCreate copies it into CallFont, and the widget itself stays
  // hidden.
  Wzor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Wzor->hide();

  Napisek = new QStatusBar(central);
  Napisek->setObjectName(QStringLiteral("Napisek"));
  Napisek->setSizeGripEnabled(false);
  layout->addWidget(Napisek);
  setCentralWidget(central);

  // Linia is the window's own status bar, used for hints, while Napisek sits inside the central
  // widget below the MDI area for the record and file text.
  Linia = new QStatusBar(this);
  Linia->setObjectName(QStringLiteral("Linia"));
  setStatusBar(Linia);

  Zegarek = new QAction(QStringLiteral("Wyświetlaj &Zegar"), this);
  Zegarek->setObjectName(QStringLiteral("Zegarek"));
  // Checkable: its checked state is the clock flag that is read from and written to the settings.
  Zegarek->setCheckable(true);
  MenuCTI = new QAction(QStringLiteral("CTI"), this);
  MenuCTI->setObjectName(QStringLiteral("MenuCTI"));
}

void DODE50V::FormCreate(const QStringList& args) {
  // 1. Start values.
  CallCount = 0;
  // Value 3 is what makes MenuCTI visible in step 12.
  FirmwareVersion = 3;
  TcpMode = 0;
  AccessLevel = 0;
  ExchangeVersionFlag = 1;
  CallFont = Wzor->font();

  // 2. The menus follow the active window.
  m_activeFormConnection =
      connect(qApp, &QApplication::focusChanged, this, [this] { UpdateMenuItems(); });
  // Focus changes and sub-window activation both refresh the menus; the focus connection is kept
  // so FormDestroy can break it, since qApp outlives this window.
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
  // A negative level means none was given, so level 0 stays.
  if (startup.accessLevel >= 0) AccessLevel = startup.accessLevel;

  // 5, 6. Presets.
  CallSelection = CallSelectionT{};
  ModemOn = 0;
  DialMode = 0;
  AsciiPrinterPort = 0;
  VatPercent = 22;
  DialNumber.clear();
  Zegarek->setChecked(false);
  ModemInitString = QString::fromLatin1(DefaultModemInitString);

  // 7, 8. Serial ports.
  SetSerialPorts(EnumerateSerialPorts());

  // 9. Settings, each only when present.
  {
    const std::unique_ptr<QSettings> settings = OpenSettings();
    if (SettingsExist(*settings)) {
      // ReadSettings returns a bit set whose bit 0 is the clock flag: for example, 3 checks
      // Zegarek and 2 leaves it unchecked.
      const int zegar = ReadSettings(*settings);
      Zegarek->setChecked((zegar & 1) != 0);
    }
  }
  // With no serial port found the index is set to -1.
  if (PortCount == 0) PortIndex = -1;

  // 10.
  DialNumber = DialNumber.left(DialNumberMax);
  SetNapisek(QStringLiteral("Brak rozmów"));
  SetImageLe16(Area::CallBufferControl, 0);

  // 11. The program's own version.
  Image1->setToolTip(QStringLiteral("Program VORTENS40 Ver %1.%2  (%3.%4)")
                         .arg(VE40_VERSION_MAJOR)
                         .arg(VE40_VERSION_MINOR)
                         .arg(VE40_VERSION_PATCH)
                         .arg(VE40_VERSION_TWEAK));

  // 12.
  MenuCTI->setVisible(FirmwareVersion == 3);

  // 13. Numbers list.
  {
    QString error;
    if (!LoadNumbersList(QDir::current().filePath(NumbersListFileName), &error))
      UserPrompt::FileError(this, QStringLiteral("Nie można odczytać wykazu numerów"),
                            NumbersListFileName, error);
  }

  // 14. Start-up file, named whole.
  if (startup.fileKind == 'k') {
    // 'k' loads a configuration file; 'r' loads a call file with six blanks in its status text,
    // where the menu load uses the default seven.
    LoadConfigFile(startup.fileName);
  } else if (startup.fileKind == 'r') {
    LoadCallFile(startup.fileName, 6);
  }

  // 15. Tool bar.
  kluczyk->setText(QStringLiteral("Poziom %1").arg(AccessLevel));
  // The odb button is usable only above access level 0.
  odb->setEnabled(AccessLevel != 0);

  // 16. A start never keeps a least-cost-routing table, not even from the
  // start-up file.
  LcrFullReset();
}

void DODE50V::FormDestroy() {
  // Makes a second call a no-op, so saving and closing happen once.
  if (m_destroyed) return;
  m_destroyed = true;

  // 1. Numbers list.
  QString error;
  // A failed numbers-list save is reported but does not stop the settings from being written.
  if (!SaveNumbersList(QDir::current().filePath(NumbersListFileName), &error))
    UserPrompt::FileError(this, QStringLiteral("Nie można zapisać wykazu numerów"),
                          NumbersListFileName, error);

  // 2. Settings.
  {
    const std::unique_ptr<QSettings> settings = OpenSettings();
    // The clock flag goes into the settings together with the other values.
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

bool DODE50V::ClockShown() const { return Zegarek->isChecked(); }

// On a failed read the image is unchanged and false is returned; on success the call count drops
// to 0 and the status shows the no-calls text with the path.
bool DODE50V::LoadConfigFile(const QString& path) {
  QString error;
  if (!LoadImageFile(path, ConfigFileLimit, &error)) {
    UserPrompt::FileError(this, QStringLiteral("Nie można odczytać pliku konfiguracji"), path, error);
    return false;
  }
  CallCount = 0;
  SetNapisek(NoCallsFileStatus(path));
  return true;
}

// The count comes from the loaded image. For example, 12 calls with the default blanks show
// "0012", seven spaces, then the file.
bool DODE50V::LoadCallFile(const QString& path, int blanksBeforeFile) {
  QString error;
  if (!LoadImageFile(path, CallFileLoadLimit, &error)) {
    UserPrompt::FileError(this, QStringLiteral("Nie można odczytać pliku rozmów"), path, error);
    return false;
  }
  CallCount = CallCountFromImage();
  SetNapisek(CallCount == 0 ? NoCallsFileStatus(path)
                            : CallsFileStatus(CallCount, path, blanksBeforeFile));
  return true;
}

// Always writes exactly ConfigFileLimit bytes of the image, whatever was loaded.
bool DODE50V::SaveConfigFile(const QString& path) {
  QString error;
  if (!SaveImageFile(path, ConfigFileLimit, &error)) {
    UserPrompt::FileError(this, QStringLiteral("Nie można zapisać pliku konfiguracji"), path, error);
    return false;
  }
  return true;
}

bool DODE50V::SaveCallFile(const QString& path, qsizetype length) {
  QString error;
  if (!SaveImageFile(path, length, &error)) {
    UserPrompt::FileError(this, QStringLiteral("Nie można zapisać pliku rozmów"), path, error);
    return false;
  }
  return true;
}

// An empty name from the chooser does nothing.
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

// The firmware is built in the current directory; a failure is reported under the output file's
// name.
void DODE50V::WykEprom() {
  QString error;
  if (!BuildFirmware(QDir::currentPath(), &error))
    UserPrompt::FileError(this, QStringLiteral("Nie można zbudować pliku EPROM"), FirmwareOutputName,
                          error);
}

void DODE50V::UpdateMenuItems() {}

// Hints go to Linia, so the record and file text in Napisek is not overwritten.
void DODE50V::ShowHintInStatusBar(const QString& hint) { Linia->showMessage(hint); }
