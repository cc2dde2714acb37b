#pragma once
// The busy-lamp window: which of the 32 subscribers and 8 trunk lines are
// busy, with their names, kept live by its own poll of the exchange (see
// lamppoll.h) from the moment it opens until it closes.

#include <QDialog>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class TFlatButton;
class LampPoller;

// One lamp: a 17 x 17 circle in its brush colour ($00BBGGRR). A screen
// reader reads it as text: whose lamp it is, and whether it is lit (its
// description, "zajęty" or "wolny"); a change of either is announced.
class TLampShape : public QWidget {
  Q_OBJECT
  Q_PROPERTY(quint32 BrushColor READ BrushColor WRITE SetBrushColor)

 public:
  explicit TLampShape(QWidget* parent = nullptr);
  quint32 BrushColor() const { return m_colour; }
  void SetBrushColor(quint32 colour);
  // What is said of it: its owner's name and the word for its state.
  void SetSpoken(const QString& name, const QString& state);
  QString SpokenName() const { return m_name; }
  QString SpokenState() const { return m_state; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  quint32 m_colour;
  QString m_name;
  QString m_state;
};

class TLampki : public QDialog {
  Q_OBJECT

 public:
  explicit TLampki(QWidget* parent = nullptr);
  ~TLampki() override;

  LampPoller* Poller() const { return m_poller; }

 public Q_SLOTS:
  void Start();
  void Czas();
  void RedrawLamps();
  void Zamknij2();
  void Zamknij();
  void FlatButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  LampPoller* m_poller;
  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;
  std::array<TLampShape*, 32> Led{};
  std::array<QLabel*, 32> Opis{};
  std::array<TLampShape*, 8> LM{};
  std::array<QLabel*, 8> OpisL{};
  QProgressBar* Pasek;
  QLabel* Napis1;  // the wait for the serial line, while there is one
  QPlainTextEdit* Memo1;
  TFlatButton* FlatButton1;
};

extern TLampki* Lampki;
