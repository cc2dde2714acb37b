/*
 * Edits three ISDN tables in the configuration image and sends them: each terminal's MSN digits, a
 * TEI for each pair of trunk lines, and a four-digit number ending for each ringing target. Three
 * lists pick the terminal, the line pair and the target, and ShowIsdnFields fills the three edits
 * for the current choices. Finishing any edit runs CommitFields, which stores each field whose
 * text differs from the image and refuses each one it cannot store; the fields are then redrawn.
 * The send button commits in the same way and sends only when nothing was refused.
 */
#include "isdn.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatcombobox.h"
#include "flatedit.h"
#include "flatutils.h"
#include "globals.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

Ti_sdn* i_sdn = nullptr;

using namespace EditorWidgets;

// Five bytes per terminal: nibble 0 holds the digit count and nibbles 1 onward hold the digits.
int MsnOffset(int terminal) { return Area::MsnTable + 5 * terminal; }

QString MsnText(int terminal) {
  const std::uint8_t* record = ConfigImage.data() + MsnOffset(terminal);
  const int count = NibbleAt(record, 0);
  QString text;
  // A count above MsnDigitsMax cannot be read and shows as empty; a typed number stored over it
  // writes a valid count.
  if (count > MsnDigitsMax) return text;
  for (int k = 0; k < count; ++k) text += QChar(u'0' + NibbleAt(record, k + 1));
  return text;
}

bool StoreMsn(int terminal, const QString& text) {
  const std::optional<QString> digits = TypedDialString(text, MsnDigitsMax);
  if (!digits) return false;
  std::uint8_t* record = ConfigImage.data() + MsnOffset(terminal);
  // Digit k sits in nibble k + 1: the low nibble of the first byte, then
  // high and low nibbles of the bytes after it.
  for (int k = 0; k < digits->size(); ++k)
    SetNibbleAt(record, k + 1, static_cast<std::uint8_t>(digits->at(k).unicode() - u'0'));
  // The count is written last, and nibbles past it keep their old values but are not shown; "123"
  // sets nibbles 1 to 3 to 1, 2 and 3 and nibble 0 to 3.
  SetNibbleAt(record, 0, static_cast<std::uint8_t>(digits->size()));
  return true;
}

// When the flag is zero, the MSN edit is disabled and shown empty, and CommitFields skips it.
bool MsnEditable() { return ExchangeVersionFlag != 0; }

// Only the low seven bits are shown, and a field left unchanged does not rewrite the byte.
QString TeiText(int pair) { return QString::number(ConfigImage[Area::TeiTable + pair] & 0x7F); }

bool StoreTei(int pair, const QString& text) {
  // A TEI is 0..62; 63 has always been taken as 0. Above that the number is
  // refused rather than cut to six bits, which would give the line another
  // TEI (70 would be 6). An empty field is 0.
  int value = 0;
  if (!TrimTypedBlanks(text).isEmpty()) {
    const std::optional<int> typed = TypedWholeNumber(text, 2);
    if (!typed || *typed > 63) return false;
    value = *typed == 63 ? 0 : *typed;
  }
  ConfigImage[Area::TeiTable + pair] = static_cast<std::uint8_t>(value);
  return true;
}

// Two bytes per ringing target, indexed by the position in the dzwoni list.
int DdiOffset(int target) { return Area::DdiTable + 2 * target; }

QString DdiText(int target) {
  const int at = DdiOffset(target);
  // Either byte being 0xFF means no number; bytes 0x12 and 0x34 show as "1234", and a nibble above
  // 9 shows as a letter.
  if (ConfigImage[at] == 0xFF || ConfigImage[at + 1] == 0xFF) return {};
  return QStringLiteral("%1%2")
      .arg(ConfigImage[at], 2, 16, QLatin1Char('0'))
      .arg(ConfigImage[at + 1], 2, 16, QLatin1Char('0'))
      .toUpper();
}

bool StoreDdi(int target, const QString& text) {
  const std::optional<QString> digits = TypedDialString(text, 4);
  // Only exactly four digits, or none, are accepted; "123" is refused.
  if (!digits || (!digits->isEmpty() && digits->size() != 4)) return false;
  // An empty text stores 0xFFFF, both bytes 0xFF, which DdiText shows as empty; "1234" becomes
  // 0x1234, the bytes 0x12 and 0x34.
  int value = 0xFFFF;
  if (!digits->isEmpty()) value = digits->toInt(nullptr, 16);  // four decimal digits read as BCD
  const int at = DdiOffset(target);
  ConfigImage[at] = static_cast<std::uint8_t>(value >> 8);
  ConfigImage[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
  return true;
}

Ti_sdn::Ti_sdn(QWidget* parent) : QDialog(parent) {
  i_sdn = this;
  SetUpDialog(this, QStringLiteral("i_sdn"), QStringLiteral("Funkcje ISDN"));
  auto* column = new QVBoxLayout(this);

  auto* msnGroup = new QGroupBox(QStringLiteral("Numery MSN nadawane do LM"), this);
  auto* msnRow = new QGridLayout(msnGroup);
  zacisk = Named<TFlatComboBox>(msnGroup, QStringLiteral("zacisk"));
  zacisk->setMinimumWidth(200);
  msn = Named<TFlatEdit>(msnGroup, QStringLiteral("msn"));
  msn->setMaxLength(MsnTypedMax);
  msn->setFixedWidth(110);
  msnRow->addWidget(BuddyLabel(msnGroup, QStringLiteral("Zacisk"), zacisk), 0, 0);
  msnRow->addWidget(BuddyLabel(msnGroup, QStringLiteral("Numer"), msn), 0, 1);
  msnRow->addWidget(zacisk, 1, 0);
  msnRow->addWidget(msn, 1, 1);
  column->addWidget(msnGroup);

  auto* teiGroup = new QGroupBox(QStringLiteral("Numery TEI"), this);
  auto* teiRow = new QGridLayout(teiGroup);
  linia = Named<TFlatComboBox>(teiGroup, QStringLiteral("linia"));
  linia->addItems({QStringLiteral("Linia miejska 1/2"), QStringLiteral("Linia miejska 3/4"),
                   QStringLiteral("Linia miejska 5/6"), QStringLiteral("Linia miejska 7/8")});
  linia->setMinimumWidth(200);
  tei = Named<TFlatEdit>(teiGroup, QStringLiteral("tei"));
  tei->setMaxLength(2);
  tei->setFixedWidth(40);
  teiRow->addWidget(BuddyLabel(teiGroup, QStringLiteral("Linia"), linia), 0, 0);
  teiRow->addWidget(BuddyLabel(teiGroup, QStringLiteral("TEI"), tei), 0, 1);
  teiRow->addWidget(linia, 1, 0);
  teiRow->addWidget(tei, 1, 1, Qt::AlignLeft);
  column->addWidget(teiGroup);

  auto* ddiGroup = new QGroupBox(QString::fromUtf8("Odbiór dzwonienia (MSN lub DDI)"), this);
  auto* ddiRows = new QGridLayout(ddiGroup);
  DDI = Named<TFlatEdit>(ddiGroup, QStringLiteral("DDI"));
  DDI->setMaxLength(4);
  DDI->setFixedWidth(60);
  dzwoni = Named<TFlatComboBox>(ddiGroup, QStringLiteral("dzwoni"));
  dzwoni->setMinimumWidth(220);
  ddiRows->addWidget(new QLabel(QString::fromUtf8("Jeżeli zadzwoni dzwonek na numer o końcówce (cztery "
                                                  "ostatnie cyfry) z okienka A"),
                                ddiGroup),
                     0, 0, 1, 4);
  ddiRows->addWidget(
      new QLabel(QStringLiteral("wtedy centrala zadzwoni zgodnie z ustawieniem w okienku B"), ddiGroup), 1, 0,
      1, 4);
  ddiRows->addWidget(BuddyLabel(ddiGroup, QStringLiteral("A"), DDI), 2, 0);
  ddiRows->addWidget(DDI, 2, 1);
  ddiRows->addWidget(BuddyLabel(ddiGroup, QStringLiteral("B"), dzwoni), 2, 2, Qt::AlignRight);
  ddiRows->addWidget(dzwoni, 2, 3);
  ddiRows->setColumnStretch(3, 1);
  for (TFlatComboBox* c : {zacisk, linia, dzwoni}) c->SetStyle(csDropDownList);
  column->addWidget(ddiGroup);

  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  auto* buttons = ButtonRow({KRT, FlatButton1});
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);

  connect(zacisk, &QComboBox::activated, this, &Ti_sdn::zmianaZacisku);
  connect(linia, &QComboBox::activated, this, &Ti_sdn::zmianalinii);
  connect(dzwoni, &QComboBox::activated, this, &Ti_sdn::zmienDzwoni);
  connect(msn, &QLineEdit::editingFinished, this, &Ti_sdn::zmianaMSN);
  connect(tei, &QLineEdit::editingFinished, this, &Ti_sdn::zmianaTEI);
  connect(DDI, &QLineEdit::editingFinished, this, &Ti_sdn::zmienDDI);
  connect(KRT, &TFlatButton::clicked, this, &Ti_sdn::dokrt);
}

Ti_sdn::~Ti_sdn() {
  if (i_sdn == this) i_sdn = nullptr;
}

void Ti_sdn::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) start();
}

// A list left at -1 after clearing is clamped to its first entry, so each field reads an in-range
// record.
int Ti_sdn::Terminal() const { return std::clamp(zacisk->currentIndex(), 0, TerminalCount - 1); }
int Ti_sdn::Pair() const { return std::clamp(linia->currentIndex(), 0, TeiPairs - 1); }
int Ti_sdn::Target() const { return std::clamp(dzwoni->currentIndex(), 0, DdiTargets - 1); }

void Ti_sdn::start() {
  const QSignalBlocker a(zacisk), b(linia), c(dzwoni);
  linia->setCurrentIndex(0);
  zacisk->clear();
  dzwoni->clear();
  // dzwoni lists every terminal, then eight trunk-line patterns and a final no-ring entry, so its
  // index is the target; terminal 5 with number 25 reads "Zacisk 05 ( Ab 25 )".
  for (int t = 0; t < TerminalCount; ++t) {
    const QString z = QStringLiteral("Zacisk %1").arg(t, 2, 10, QLatin1Char('0'));
    const int number = SubscriberDirNumber(t);
    zacisk->addItem(z + QStringLiteral(" ( Ab %1 )").arg(number));
    dzwoni->addItem(z + QStringLiteral("     ( Ab %1 )").arg(number));
  }
  for (int n = 1; n <= 8; ++n) dzwoni->addItem(QStringLiteral("Zgodnie ze wzorem LM%1").arg(n));
  dzwoni->addItem(QStringLiteral("Brak dzwonienia"));
  zacisk->setCurrentIndex(0);
  dzwoni->setCurrentIndex(0);
  KRT->setEnabled(AccessLevel >= 2);
  msn->setEnabled(MsnEditable());
  msn->setToolTip(MsnEditable() ? QString()
                                : QString::fromUtf8("W tej wersji centrali numery MSN zajmują miejsce "
                                                    "numerów dozwolonych/zabronionych"));
  ShowIsdnFields();
}

void Ti_sdn::ShowIsdnFields() {
  const QSignalBlocker a(tei), b(msn), c(DDI);
  tei->setText(TeiText(Pair()));
  msn->setText(MsnEditable() ? MsnText(Terminal()) : QString());
  DDI->setText(DdiText(Target()));
}

// Changing a list only redraws, so the edits show the records of the new choices.
void Ti_sdn::zmianaZacisku() { ShowIsdnFields(); }
void Ti_sdn::zmianalinii() { ShowIsdnFields(); }
void Ti_sdn::zmienDzwoni() { ShowIsdnFields(); }

// Each field stores only when its text differs from what it shows, so that
// passing through a field keeps bytes it cannot show as they are.
bool Ti_sdn::CommitFields() {
  bool stored = true;
  const QString msnTyped = msn->text();
  // MSN is passed over when it cannot be edited, so its empty display never overwrites the record.
  if (MsnEditable() && msnTyped != MsnText(Terminal()) && !StoreMsn(Terminal(), msnTyped)) {
    RefuseField(this, msn, MsnText(Terminal()),
                DialStringRefusalText(QStringLiteral("Numer MSN"), msnTyped, MsnDigitsMax));
    stored = false;
  }
  const QString teiTyped = tei->text();
  if (teiTyped != TeiText(Pair()) && !StoreTei(Pair(), teiTyped)) {
    // The TEI message gives the range 0 to 62.
    RefuseField(this, tei, TeiText(Pair()), WholeNumberRefusalText(QStringLiteral("TEI"), teiTyped, 0, 62));
    stored = false;
  }
  const QString ddiTyped = DDI->text();
  if (ddiTyped != DdiText(Target()) && !StoreDdi(Target(), ddiTyped)) {
    RefuseField(this, DDI, DdiText(Target()),
                RefusalHead(QString::fromUtf8("Odbiór dzwonienia"), ddiTyped) +
                    QString::fromUtf8("Wpisz cztery ostatnie cyfry numeru; puste pole wyłącza odbiór."));
    stored = false;
  }
  return stored;
}

void Ti_sdn::zmianaMSN() {
  // Any edit commits all three fields; each refusal is handled inside, so the result is not needed
  // here.
  CommitFields();
  ShowIsdnFields();
}

void Ti_sdn::zmianaTEI() {
  CommitFields();
  ShowIsdnFields();
}

void Ti_sdn::zmienDDI() {
  CommitFields();
  ShowIsdnFields();
}

void Ti_sdn::dokrt() {
  const bool stored = CommitFields();  // what is being typed goes with the send
  ShowIsdnFields();
  // A field the user is told was refused is not sent as if it had gone.
  if (!stored) return;
  SendAreas(this, {{WriteBlock, Area::MsnTable, 256, "numery MSN"},
                   {WriteBlock, Area::DdiTable, 128, "odbiór dzwonienia (MSN lub DDI)"},
                   {WriteProgram, 0x25B0, 8, "numery TEI"}});
}
