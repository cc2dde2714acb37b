#pragma once
// The code prompt: turns a typed code into an access level after the main
// window has read the exchange's code areas.

#include <QDialog>

class QLabel;
class QLineEdit;

class TKod : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ResultChecked = 6;  // "Sprawdz"
  static constexpr int ResultClosed = 2;   // "Zamknij"

  explicit TKod(QWidget* parent = nullptr);
  ~TKod() override;

 public Q_SLOTS:
  void Startuj();  // on opening: empty field with the focus
  void Sprawdz();  // sets AccessLevel from the typed code

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* Password;
  QLabel* Napis;
};

extern TKod* Kod;
