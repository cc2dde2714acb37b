#pragma once
// Night and weekend mode: the three night windows (weekdays, Saturdays,
// Sundays and holidays), each from and to a time, and the days on which the
// exchange works in weekend mode.

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class TFlatButton;

inline constexpr int WeekendModeByte = 0x1AFC;

// Window 0 weekdays, 1 Saturdays, 2 Sundays and holidays; to = the end time.
int NightTimeOffset(int window, bool to);
QString NightTimeText(int window, bool to);
// Stores a typed time of day ("8:00", "08:00", "0800"); false, storing
// nothing, for a text that is no time of day.
bool StoreNightTime(int window, bool to, const QString& text);

class TNoc : public QDialog {
  Q_OBJECT

 public:
  explicit TNoc(QWidget* parent = nullptr);
  ~TNoc() override;

 public Q_SLOTS:
  void startuj();
  void ShowNightMode();
  void NowaNoc();
  void ZmienW();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Stores every time typed; false when one was refused.
  bool CommitTimes();
  // noc1a, noc1b, noc2a, Noc2b, noc3a, noc3b
  std::array<QLineEdit*, 6> m_times{};
  QCheckBox* W1;
  QCheckBox* W2;
  QCheckBox* W3;
  QLabel* Napis;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
};

extern TNoc* Noc;
