/*
 * Builds the work report from the event log in the configuration image and shows it in a read-only
 * dialog. WorkReportLines walks the 64 eight-byte entries backwards from the newest index stored
 * in the image and turns each into a numbered line of date, time, subscriber and event text, or
 * into dashes when its date bytes are out of bounds. TRaport fills its text box from those lines
 * when the program shows it and hides the box when the program hides it. The global Raport points
 * at the dialog while it lives.
 */
#include "raport.h"

#include "callrecord.h"
#include "configimage.h"
#include "globals.h"

#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

#include <array>

TRaport* Raport = nullptr;

namespace {

constexpr int kEntries = 64;
constexpr int kEntrySize = 8;
constexpr int kNewestIndex = 0x59FF;

constexpr std::array<const char*, 32> kEventTexts{
    "    ",
    "(01) Połączenie z numerem skróconym 91..",
    "(02) Połączenie z ostatnio wybranym 92",
    "(03) Połączenie na godzinę 95..",
    "(04) Zawieszenie miasta 82",
    "(05) Przechwycenie dzwonka 71..",
    "(06) Włączenie pracy nocnej 742",
    "(07) Wyłączenie pracy nocnej 743",
    "(08) Włączenie pracy weekendowej 744",
    "(09) Wyłączenie pracy weekendowej 745",
    "(10) Przeniesienie dzwonka 748..",
    "(11) Przeniesienie dzwonka 749..",
    "(12) Nie przeszkadzać 760",
    "(13) Odwolanie Nie przeszkadzać 761",
    "(14) Zablokowanie aparatu dla LM 781..",
    "(15) Odblokowanie aparatu dla LM 780..",
    "(16) Zmiana kodu blokady 785..",
    "(17) Zmiana pracy wyswietlacza 75..",
    "(18) Zlecenie wydruku 766..",
    "(19) Wejscie w tryb programowania 708..",
    "(20) Funkcja budzenia 73..",
    "(21) -- wlaczenie zasilania (ON)--",
    "(22) -- wylaczenie zasilania (OFF)--",
    "(23) Polaczenie z numerem miejskim 94.. ",
    "(24) Wlacz/wylacz prace nocna 74*",
    "(25) Wlacz/wylacz prace weekendowa 74#",
    "(26)  ",
    "(27)  ",
    "(28)  ",
    "(29)  ",
    "(30)  ",
    "(31) Funkcja",
};

}  // namespace

// Only the low five bits choose the text, so any code lands on one of the 32 entries.
QString EventText(int code) { return QString::fromUtf8(kEventTexts[static_cast<std::size_t>(code & 31)]); }

QStringList WorkReportLines() {
  QStringList lines;
  // The index is masked to 0..63, and each step goes back one entry and wraps: a newest index of 2
  // gives the entries 2, 1, 0, 63, 62 and so on.
  int e = ConfigImage[kNewestIndex] & (kEntries - 1);
  for (int i = 0; i < kEntries; ++i, e = (e + kEntries - 1) % kEntries) {
    const std::uint8_t* b = &ConfigImage[Area::EventLog + kEntrySize * e];
    // The date and time bytes are BCD, as the %02X formats print them; an entry with any of them
    // out of bounds is shown as dashes.
    const bool valid = b[0] < 0x99 && b[1] >= 1 && b[1] <= 0x12 && b[2] >= 1 && b[2] <= 0x31 && b[3] < 0x25;
    if (!valid) {
      lines << QString::asprintf("%02d  ------------------------", i + 1);
      continue;
    }
    const int code = b[5] & 31;
    QString line;
    // Codes 21 and 22 print no subscriber.
    if (code == 21 || code == 22) {
      line = QString::asprintf("%02d   20%02X/%02X/%02X   godz. %02X:%02X              ", i + 1, b[0], b[1],
                               b[2], b[3], b[4]);
    } else {
      // Ports 32..63 are the virtual subscribers 700..731.
      line = QString::asprintf("%02d   20%02X/%02X/%02X   godz. %02X:%02X   Ab: %d  -> ", i + 1, b[0], b[1],
                               b[2], b[3], b[4], SubscriberNumber(b[6] & 0x3F));
    }
    lines << line + EventText(code);
  }
  return lines;
}

TRaport::TRaport(QWidget* parent) : QDialog(parent) {
  Raport = this;
  setObjectName(QStringLiteral("Raport"));
  setWindowTitle(QStringLiteral("Raport z pracy centrali"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  Okno = new QTextEdit(this);
  Okno->setObjectName(QStringLiteral("Okno"));
  Okno->setReadOnly(true);
  Okno->setAccessibleName(QStringLiteral("Raport z pracy centrali"));  // the window's caption heads it
  Okno->setLineWrapMode(QTextEdit::NoWrap);
  Okno->setFont(QFont(QStringLiteral("Courier New"), 10));
  Okno->hide();
  layout->addWidget(Okno);
  resize(760, 520);
}

TRaport::~TRaport() {
  // The pointer is cleared only if it is still this dialog, so a newer dialog that set it in its
  // own constructor keeps it.
  if (Raport == this) Raport = nullptr;
}

QStringList TRaport::Lines() const { return Okno->toPlainText().split(QLatin1Char('\n')); }

void TRaport::Pisz() {
  Okno->setPlainText(WorkReportLines().join(QLatin1Char('\n')));
  Okno->moveCursor(QTextCursor::Start);
  Okno->show();
}

void TRaport::Wygas() { Okno->hide(); }

void TRaport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show the program asks for refills the report; a spontaneous one from the window system
  // keeps the text as it stands.
  if (!event->spontaneous()) Pisz();
}

void TRaport::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) Wygas();
  QDialog::hideEvent(event);
}
