#pragma once
// Asks for one subscriber number and returns its port in LineChoice:
// 0..31 a port, 32..63 the virtual subscribers 700..731, 33 no such
// subscriber, 34 cancelled.

#include <QDialog>
#include <QString>

class QLineEdit;

inline constexpr int LineChoiceNone = 33;
inline constexpr int LineChoiceCancelled = 34;

// The port of a typed subscriber number, or LineChoiceNone.
int LineChoiceForNumber(const QString& typed);

class TKtoryL : public QDialog {
  Q_OBJECT

 public:
  explicit TKtoryL(QWidget* parent = nullptr);
  ~TKtoryL() override;

 public Q_SLOTS:
  void Szukaj();  // "Zeruj": looks the number up, then closes with OK
  void koncz();   // "Rezygnuj": cancelled

 public:
  // Esc and the close box cancel too.
  void reject() override;

 private:
  QLineEdit* Numer;
};

extern TKtoryL* KtoryL;
