#pragma once
// The main window: an MDI frame that owns the configuration image for the
// whole run, shows the record count and file in its status bar, and holds the
// menus from which every dialog is opened.

#include <QMainWindow>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;
class QStatusBar;
class QTextEdit;
class QToolButton;

class DODE50V : public QMainWindow {
  Q_OBJECT

 public:
  // Runs FormCreate with the program's arguments (argument 0 is its path).
  explicit DODE50V(const QStringList& args, QWidget* parent = nullptr);
  ~DODE50V() override;

  QString NapisekText() const;
  void SetNapisek(const QString& text);
  bool ClockShown() const;

  // Loads and saves behind the file menu, also used by the start-up file.
  // A file that cannot be read or written is reported and changes nothing.
  bool LoadConfigFile(const QString& path);
  bool LoadCallFile(const QString& path, int blanksBeforeFile = 7);
  bool SaveConfigFile(const QString& path);
  bool SaveCallFile(const QString& path, qsizetype length);

  QMdiArea* ClientArea() const { return m_mdi; }

 public Q_SLOTS:
  void FileOpenItemClick();
  void FileSaveItemClick();
  void ladujR();
  void zapiszR();
  void WykEprom();
  void UpdateMenuItems();
  void ShowHintInStatusBar(const QString& hint);

 private:
  void BuildWindow();
  void FormCreate(const QStringList& args);
  void FormDestroy();

  QMdiArea* m_mdi = nullptr;
  QStatusBar* Napisek = nullptr;
  QStatusBar* Linia = nullptr;
  QTextEdit* Wzor = nullptr;
  QLabel* Image1 = nullptr;
  QToolButton* kluczyk = nullptr;
  QToolButton* odb = nullptr;
  QAction* Zegarek = nullptr;
  QAction* MenuCTI = nullptr;
  QMetaObject::Connection m_activeFormConnection;
  bool m_destroyed = false;
};

extern DODE50V* MainWindow;
