#pragma once
// The tariff table: the pulse period of each tariff zone (24) in each
// discount band (5), in hundredths of a second per pulse, edited in a grid
// and sent to the exchange.

#include <QDialog>
#include <QString>

class QLabel;
class QTableWidget;
class TFlatButton;

inline constexpr int TariffZones = 24;
inline constexpr int TariffBands = 5;

int TariffOffset(int zone, int band);
// What a cell shows: "Bezpl." for zone 0, "Jedn." for zone 1, "---.--" for
// no period, else "ddd.dds".
QString TariffCellText(int zone, int band);
// Stores a typed period in seconds, read in exact decimals to the hundredth
// (further digits dropped). Refused, storing nothing, outside the table, for a
// text that is not one number, or for a period below 0 or above 655.35 s,
// which 16 bits cannot hold; the reason is then in `refusal`.
bool StoreTariffCell(int zone, int band, const QString& text, QString* refusal = nullptr);

class TTaryfy : public QDialog {
  Q_OBJECT

 public:
  explicit TTaryfy(QWidget* parent = nullptr);
  ~TTaryfy() override;

 public Q_SLOTS:
  void Start();
  void ShowTariffs();
  void ustaw();
  void ustaw3();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StoreRemembered();

  QTableWidget* Tablica;
  QLabel* Napis;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
  int m_zone = 0;
  int m_band = 0;
  bool m_refused = false;  // a typed period was refused since the send began
};

extern TTaryfy* Taryfy;
