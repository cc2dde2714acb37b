/*
 * Shows whether 32 internal subscribers and 8 trunk lines are busy, as round coloured lamps beside
 * their names, fed by a LampPoller that the window owns. The poll starts when the window is shown,
 * unless it is already running, and stops when the window is hidden or destroyed. The poller's
 * signals drive the redraw, the progress bar's heartbeat, a hidden log, the line-wait text and
 * message boxes. Each redraw reads the poller's received blocks and lamp data through the Lamps
 * helpers and gives every lamp a name and a state, which an accessibility factory installed once
 * hands to screen readers.
 */
#include "l_ampki.h"

#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "lamppoll.h"
#include "userprompt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

TLampki* Lampki = nullptr;

namespace {
// The low byte is red, the next one green and bits 16..23 blue, so 0x0000FF gives pure red.
QColor FromBgr(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// A lamp is read as a text, not as an empty pane: whose it is, and its state.
class LampAccessible : public QAccessibleWidget {
 public:
  explicit LampAccessible(TLampShape* lamp) : QAccessibleWidget(lamp, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    const auto* lamp = static_cast<const TLampShape*>(widget());
    // The lamp's own texts are used only while no accessible name or description has been set on
    // it; a set one wins.
    if (t == QAccessible::Name && lamp->accessibleName().isEmpty()) return lamp->SpokenName();
    if (t == QAccessible::Description && lamp->accessibleDescription().isEmpty()) return lamp->SpokenState();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* LampAccessibleFactory(const QString& className, QObject* object) {
  // Only TLampShape widgets get this interface; for any other class it returns null.
  if (className == QLatin1String(TLampShape::staticMetaObject.className()) && object->isWidgetType())
    return new LampAccessible(static_cast<TLampShape*>(object));
  return nullptr;
}

// A name as a screen reader should say it; blank ones are no name at all.
QString SpokenName(const QString& shown, const QString& fallback) {
  // simplified() collapses whitespace, so a name of only spaces counts as blank and the numbered
  // fallback is said instead.
  const QString name = shown.simplified();
  return name.isEmpty() ? fallback : name;
}
}  // namespace

TLampShape::TLampShape(QWidget* parent) : QWidget(parent), m_colour(Lamps::Grey) {
  // The static runs its lambda once, so the factory is installed once however many lamps are
  // built; this window builds 40.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(LampAccessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
  setFixedSize(17, 17);
}

void TLampShape::SetSpoken(const QString& name, const QString& state) {
  // A change is announced, as the window's texts announce theirs; the same
  // text set again is not said again.
  if (name != m_name) {
    m_name = name;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
  // Name and state are compared separately, so a redraw that only turns a lamp red announces the
  // description alone.
  if (state != m_state) {
    m_state = state;
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

void TLampShape::SetBrushColor(quint32 colour) {
  // The same colour set again skips the repaint, since every poll redraws all 40 lamps.
  if (colour == m_colour) return;
  m_colour = colour;
  update();
}

void TLampShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(palette().color(QPalette::Button));
  p.setBrush(FromBgr(m_colour));
  // The half-pixel inset and the size less one keep the antialiased outline inside the 17x17
  // widget.
  p.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

TLampki::TLampki(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_poller(new LampPoller(this)) {
  Lampki = this;
  setObjectName(QStringLiteral("Lampki"));
  setWindowTitle(QStringLiteral("Zajetość abonentów i linii miejskich"));

  auto named = [](QWidget* w, const QString& name) {
    w->setObjectName(name);
    return w;
  };
  GroupBox1 = new QGroupBox(QStringLiteral("Zajętość abonentów wewnętrznych"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* grid1 = new QGridLayout(GroupBox1);
  grid1->setHorizontalSpacing(6);
  // Subscribers fill 8 rows in 4 lamp-and-name column pairs: subscriber 11 goes to row 3, columns
  // 2 and 3.
  for (int i = 0; i < 32; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Led[k] = new TLampShape(GroupBox1);
    named(Led[k], QStringLiteral("Led%1").arg(i));
    Opis[k] = new QLabel(GroupBox1);
    named(Opis[k], QStringLiteral("Opis%1").arg(i));
    Opis[k]->setMinimumWidth(130);
    const int row = i % 8, column = i / 8;
    grid1->addWidget(Led[k], row, 2 * column);
    grid1->addWidget(Opis[k], row, 2 * column + 1);
  }
  GroupBox2 = new QGroupBox(QStringLiteral("Zajętość linii miejskich"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* grid2 = new QGridLayout(GroupBox2);
  // Trunks are numbered 1..8 but stored from index 0, in 4 rows of 2 pairs: trunk 6 goes to row 1,
  // columns 2 and 3.
  for (int j = 1; j <= 8; ++j) {
    const auto k = static_cast<std::size_t>(j - 1);
    LM[k] = new TLampShape(GroupBox2);
    named(LM[k], QStringLiteral("LM%1").arg(j));
    OpisL[k] = new QLabel(GroupBox2);
    named(OpisL[k], QStringLiteral("OpisL%1").arg(j));
    OpisL[k]->setMinimumWidth(260);
    const int row = (j - 1) % 4, column = (j - 1) / 4;
    grid2->addWidget(LM[k], row, 2 * column);
    grid2->addWidget(OpisL[k], row, 2 * column + 1);
  }
  Pasek = new QProgressBar(this);
  Pasek->setObjectName(QStringLiteral("Pasek"));
  Pasek->setRange(0, 16);
  Pasek->setValue(0);
  Pasek->setTextVisible(false);
  Pasek->setFixedHeight(12);
  Pasek->setAccessibleName(windowTitle());  // the poll's heartbeat: no caption of its own
  // While the poll waits for the line a transfer left unsettled, every lamp
  // is grey and every name disabled: this says why, and for how long.
  Napis1 = new QLabel(this);
  Napis1->setObjectName(QStringLiteral("Napis1"));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  // The log is gathered through the poller's Log signal even while it stays hidden.
  Memo1->hide();
  FlatButton1 = new TFlatButton(this);
  FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
  FlatButton1->setText(QStringLiteral("&Zamknij"));
  FlatButton1->SetModalResult(mrAbort);

  auto* layout = new QVBoxLayout(this);
  // The fixed-size constraint makes the dialog take its layout's size, so it grows with the
  // longest names.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(GroupBox1);
  layout->addWidget(GroupBox2);
  layout->addWidget(Pasek);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Napis1, 1);
  bottom->addWidget(FlatButton1);
  layout->addLayout(bottom);

  connect(FlatButton1, &QAbstractButton::clicked, this, &TLampki::FlatButton1Click);
  connect(m_poller, &LampPoller::NamesArrived, this, &TLampki::RedrawLamps);
  connect(m_poller, &LampPoller::Heartbeat, Pasek, &QProgressBar::setValue);
  connect(m_poller, &LampPoller::Log, Memo1, &QPlainTextEdit::appendPlainText);
  connect(m_poller, &LampPoller::LineWait, Napis1, &QLabel::setText);
  connect(m_poller, &LampPoller::UserMessage, this,
          [this](const QString& text) { UserPrompt::Message(this, QStringLiteral("Ve40"), text); });
  // The first redraw fills names and lamps from the poller before any poll has run.
  RedrawLamps();
}

TLampki::~TLampki() {
  // Stopping the poll here keeps it from running on while the window is being taken apart.
  Zamknij();
  if (Lampki == this) Lampki = nullptr;
}

void TLampki::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The poll starts when the window opens and ends when it closes; a message
  // box over it or another window taking the focus does not restart it.
  if (!m_poller->Running()) Start();
}

void TLampki::hideEvent(QHideEvent* event) {
  Zamknij2();
  QDialog::hideEvent(event);
}

void TLampki::Start() {
  // The log, the wait text and the bar are cleared before the poller starts, so a new opening
  // shows nothing from the last.
  Memo1->clear();
  Napis1->clear();
  Pasek->setValue(0);
  m_poller->Start();
}

void TLampki::Czas() { m_poller->Czas(); }

void TLampki::RedrawLamps() {
  const auto& blocks = m_poller->BlocksReceived();
  const bool lampData = m_poller->LampData();
  for (int i = 0; i < 32; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Opis[k]->setText(Lamps::SubscriberName(i));
    // A subscriber's name is enabled only once the block at its own index has arrived; a trunk's
    // name asks TrunkNameReceived instead.
    Opis[k]->setEnabled(blocks[k]);
    const std::uint32_t colour = Lamps::LampColour(lampData, Lamps::SubscriberBusy(i));
    Led[k]->SetBrushColor(colour);
    // Said as it is seen: the name beside it, busy while it is red.
    Led[k]->SetSpoken(
        SpokenName(Opis[k]->text(), QStringLiteral("Abonent %1").arg(i + 1, 2, 10, QLatin1Char('0'))),
        colour == Lamps::Red ? QStringLiteral("zajęty") : QStringLiteral("wolny"));
  }
  for (int j = 1; j <= 8; ++j) {
    const auto k = static_cast<std::size_t>(j - 1);
    OpisL[k]->setText(Lamps::TrunkName(j));
    OpisL[k]->setEnabled(Lamps::TrunkNameReceived(blocks, j));
    const std::uint32_t colour = Lamps::LampColour(lampData, Lamps::TrunkBusy(j));
    LM[k]->SetBrushColor(colour);
    // Trunk fallbacks are not padded: trunk 6 is "Linia 6".
    LM[k]->SetSpoken(SpokenName(OpisL[k]->text(), QStringLiteral("Linia %1").arg(j)),
                     colour == Lamps::Red ? QStringLiteral("zajęta") : QStringLiteral("wolna"));
  }
}

void TLampki::Zamknij2() { Zamknij(); }

// Both the hide and the destructor end up here, so Stop may be called on a poller that has already
// stopped.
void TLampki::Zamknij() { m_poller->Stop(); }

void TLampki::FlatButton1Click() {
  // The button's modal result closes a modal window; shown on its own, it closes here.
  if (!isModal()) close();
}
