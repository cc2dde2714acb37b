#include "lcdscreen.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <climits>

namespace {

TLCDScreen::RefusalHandler refusalHandler = nullptr;

// System colours as $80000000 + index.
constexpr quint32 kSystemColor = 0x80000000;
constexpr quint32 kBtnShadow = kSystemColor + 16;
constexpr quint32 kBtnHighlight = kSystemColor + 20;

constexpr quint32 kMinScrollInterval = 10;  // ms

quint32 ToColorValue(const QColor& c) {
  return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

// The palette role that stands for a system colour index.
QPalette::ColorRole SystemRole(quint32 index) {
  switch (index) {
    case 5: return QPalette::Base;  // window background
    case 8: return QPalette::Text;  // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Dark;             // button shadow
    case 17: return QPalette::PlaceholderText;  // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;     // button highlight
    case 21: return QPalette::Shadow;    // dark 3-D shadow
    case 22: return QPalette::Midlight;  // 3-D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
  }
}

// What assistive technologies see of a screen: static text, named by what
// it shows (unless the owner names it otherwise).
class LcdAccessible : public QAccessibleWidget {
 public:
  explicit LcdAccessible(TLCDScreen* screen) : QAccessibleWidget(screen, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    const auto* screen = static_cast<const TLCDScreen*>(widget());
    if (t == QAccessible::Name && screen->accessibleName().isEmpty()) return screen->Text();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* LcdAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(TLCDScreen::staticMetaObject.className()) && object->isWidgetType())
    return new LcdAccessible(static_cast<TLCDScreen*>(object));
  return nullptr;
}

}  // namespace

TLCDScreen::TLCDScreen(QWidget* parent) : QWidget(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(LcdAccessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAttribute(Qt::WA_OpaquePaintEvent);
  timer_ = new QTimer(this);
  timer_->setInterval(int(model_.settings.scrollSpeed));
  connect(timer_, &QTimer::timeout, this, &TLCDScreen::TimerOnTimer);
  resize(model_.ControlSize());
  UpdateVirginMatrixBitmap();
  UpdateTrueOnColor();
}

TLCDScreen::~TLCDScreen() = default;

void TLCDScreen::SetRefusalHandler(RefusalHandler handler) { refusalHandler = handler; }

void TLCDScreen::Refuse(const QString& text) {
  if (refusalHandler) {
    refusalHandler(this, text);
  } else {
    qWarning().noquote() << objectName() << text;
  }
}

QColor TLCDScreen::Resolve(quint32 color) const {
  if (color & kSystemColor) return palette().color(SystemRole(color & 0xFF));
  return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

// --- Size, images and colour -------------------------------------------------------

template <typename T>
bool TLCDScreen::Change(T LcdSettings::*field, T value) {
  SetCorrectSize();  // a resize not seen yet counts before the new value
  T& current = model_.settings.*field;
  if (current == value) return false;
  current = value;
  return true;
}

void TLCDScreen::SetCorrectSize() {
  const QSize fit = model_.FitTo(size());
  if (fit != size()) resize(fit);
  if (fit != hint_) {
    hint_ = fit;
    updateGeometry();
  }
}

namespace {

// The pixels of a dot box w x h that an ellipse filling the box covers (a
// pixel counts when its centre lies inside), as one run per row. Small dots
// come out square: 2x2 and 3x3 keep every pixel, 4x4 loses its corners.
QList<QRect> EllipseRuns(int w, int h) {
  QList<QRect> runs;
  const double rx = w / 2.0, ry = h / 2.0;
  for (int y = 0; y < h; ++y) {
    const double dy = (y + 0.5 - ry) / ry;
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - rx) / rx;
      if (dx * dx + dy * dy <= 1.0 + 1e-9) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) runs << QRect(first, y, last - first + 1, 1);
  }
  return runs;
}

void FillRuns(QPainter& p, const QList<QRect>& runs, int x, int y, const QColor& color) {
  for (const QRect& run : runs) p.fillRect(run.translated(x, y), color);
}

}  // namespace

void TLCDScreen::UpdateVirginMatrixBitmap() {
  SetCorrectSize();
  const LcdCell& cell = model_.Cell();
  const LcdSettings& s = model_.settings;
  offMatrix_ = QImage(cell.width, cell.height, QImage::Format_RGB32);
  offMatrix_.fill(Resolve(s.color));
  const QColor off = Resolve(s.pixelOff);
  roundDot_ = EllipseRuns(cell.dotWidth, cell.dotHeight);
  QPainter p(&offMatrix_);
  for (int r = 0; r < cell.rows; ++r) {
    for (int c = 0; c < cell.columns; ++c) {
      const QRect dot(c * (cell.dotWidth + s.pixelSpacing), r * (cell.dotHeight + s.pixelSpacing),
                      cell.dotWidth, cell.dotHeight);
      if (s.pixelShape == Lcd::psRound && s.pixelSize != Lcd::pix1x1) {
        FillRuns(p, roundDot_, dot.x(), dot.y(), off);
      } else {
        p.fillRect(dot, off);
      }
    }
  }
}

void TLCDScreen::UpdateTrueOnColor() {
  const LcdSettings& s = model_.settings;
  const quint32 on =
      LcdModel::TrueOnColor(ToColorValue(Resolve(s.pixelOn)), ToColorValue(Resolve(s.pixelOff)), s.intensity);
  trueOn_ = Resolve(on);
}

void TLCDScreen::LinesOnChange() {
  model_.PrepareText();
  update();
  // Only a change of what is read out is announced (not the clearing and
  // refilling of the same text, nor a text the owner's name stands for).
  const QString text = Text();
  if (text != announced_ && accessibleName().isEmpty()) {
    announced_ = text;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

QString TLCDScreen::Text() const {
  QStringList shown;
  for (const QByteArray& line : model_.lines) {
    const QString text = QString::fromLatin1(line).trimmed();
    if (!text.isEmpty()) shown << text;
  }
  return shown.join(QLatin1Char('\n'));
}

QSize TLCDScreen::sizeHint() const { return model_.ControlSize(); }
QSize TLCDScreen::minimumSizeHint() const { return model_.ControlSize(); }

void TLCDScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SetCorrectSize();
}

// --- Text -----------------------------------------------------------------------------

void TLCDScreen::SetLines(const QByteArrayList& lines) {
  model_.lines = lines;
  LinesOnChange();
}

void TLCDScreen::ClearLines() {
  model_.lines.clear();
  LinesOnChange();
}

void TLCDScreen::AddRawLine(const QByteArray& line) {
  model_.lines.append(line);
  LinesOnChange();
}

void TLCDScreen::AddLine(const QString& line) { AddRawLine(line.toLatin1()); }

// --- Grid and dots ---------------------------------------------------------------------

// The grid's dimensions: 0 is refused.
void TLCDScreen::ChangeGrid(quint8 LcdSettings::*field, quint8 value, const QString& refusal) {
  if (value == 0) return Refuse(refusal);
  if (!Change(field, value)) return;
  SetCorrectSize();
  if (timer_->isActive()) {
    LinesOnChange();
  } else {
    update();
  }
}

void TLCDScreen::SetNoOfLines(quint8 value) {
  ChangeGrid(&LcdSettings::noOfLines, value, QStringLiteral("Display needs at least one line!"));
}

void TLCDScreen::SetNoOfChars(quint8 value) {
  ChangeGrid(&LcdSettings::noOfChars, value, QStringLiteral("Brak znaków"));
}

// Settings that change how a cell's dots are drawn.
template <typename T>
void TLCDScreen::ChangeDots(T LcdSettings::*field, T value) {
  if (!Change(field, value)) return;
  UpdateVirginMatrixBitmap();
  update();
}

void TLCDScreen::SetDotMatrix(Lcd::TDotMatrix value) { ChangeDots(&LcdSettings::dotMatrix, value); }
void TLCDScreen::SetPixelSize(Lcd::TPixelSize value) { ChangeDots(&LcdSettings::pixelSize, value); }
void TLCDScreen::SetPixelShape(Lcd::TPixelShape value) { ChangeDots(&LcdSettings::pixelShape, value); }
void TLCDScreen::SetPixelSpacing(quint8 value) { ChangeDots(&LcdSettings::pixelSpacing, value); }

// A dot's own size counts only with pixCustom; 0 is refused.
void TLCDScreen::ChangeDotSize(quint8 LcdSettings::*field, quint8 value, const QString& refusal) {
  if (PixelSize() != Lcd::pixCustom) return;
  if (value == 0) return Refuse(refusal);
  ChangeDots(field, value);
}

void TLCDScreen::SetPixelWidth(quint8 value) {
  ChangeDotSize(&LcdSettings::pixelWidth, value, QStringLiteral("szerokosc minimum 1"));
}

void TLCDScreen::SetPixelHeight(quint8 value) {
  ChangeDotSize(&LcdSettings::pixelHeight, value, QStringLiteral("min 1"));
}

// Spaces between and around the cells.
void TLCDScreen::ChangeSpace(quint8 LcdSettings::*field, quint8 value) {
  if (!Change(field, value)) return;
  SetCorrectSize();
  update();
}

void TLCDScreen::SetCharSpacing(quint8 value) { ChangeSpace(&LcdSettings::charSpacing, value); }
void TLCDScreen::SetLineSpacing(quint8 value) { ChangeSpace(&LcdSettings::lineSpacing, value); }
void TLCDScreen::SetBorderSpace(quint8 value) { ChangeSpace(&LcdSettings::borderSpace, value); }

void TLCDScreen::SetBorderStyle(Lcd::TLCDBorder value) {
  if (Change(&LcdSettings::borderStyle, value)) update();
}

void TLCDScreen::SetBorderColor(quint32 value) {
  if (Change(&LcdSettings::borderColor, value)) update();
}

void TLCDScreen::SetColor(quint32 value) { ChangeDots(&LcdSettings::color, value); }

// The colours of the dots. While scrolling, a change shows with the next tick.
template <typename T>
void TLCDScreen::ChangeLit(T LcdSettings::*field, T value, bool unlitToo) {
  if (!Change(field, value)) return;
  if (unlitToo) UpdateVirginMatrixBitmap();
  UpdateTrueOnColor();
  if (!ScrollActive()) update();
}

void TLCDScreen::SetPixelOn(quint32 value) { ChangeLit(&LcdSettings::pixelOn, value, false); }
void TLCDScreen::SetPixelOff(quint32 value) { ChangeLit(&LcdSettings::pixelOff, value, true); }
void TLCDScreen::SetIntensity(quint8 value) { ChangeLit(&LcdSettings::intensity, value, false); }

// --- Scrolling -------------------------------------------------------------------------

void TLCDScreen::SetScrollActive(bool value) {
  if (!Change(&LcdSettings::scrollActive, value)) return;
  if (value) {
    timer_->start();
  } else {
    timer_->stop();
  }
  LinesOnChange();
}

void TLCDScreen::SetScrollMode(Lcd::TScrollMode value) {
  if (Change(&LcdSettings::scrollMode, value)) LinesOnChange();
}

void TLCDScreen::SetScrollSpeed(quint32 value) {
  if (!Change(&LcdSettings::scrollSpeed, value)) return;
  // Like the system's GUI timers, never faster than every 10 ms: an interval
  // of 0 would tick on every pass of the event loop.
  timer_->setInterval(int(std::clamp<quint32>(value, kMinScrollInterval, INT_MAX)));
}

// The step sizes take effect at the next tick.
void TLCDScreen::SetScrollHorz(qint8 value) { Change(&LcdSettings::scrollHorz, value); }
void TLCDScreen::SetScrollVert(qint8 value) { Change(&LcdSettings::scrollVert, value); }

void TLCDScreen::TimerOnTimer() {
  model_.ScrollStep();
  update();
}

// --- Painting ----------------------------------------------------------------------------

void TLCDScreen::paintEvent(QPaintEvent*) {
  const LcdSettings& s = model_.settings;
  const int w = width();
  const int h = height();
  QPainter p(this);
  p.fillRect(rect(), Resolve(s.color));

  if (s.borderStyle != Lcd::bsNone) {
    QColor lowerRight = Resolve(s.borderColor);
    QColor upperLeft = lowerRight;
    if (s.borderStyle == Lcd::bsRaised) {
      lowerRight = Resolve(kBtnShadow);
      upperLeft = Resolve(kBtnHighlight);
    } else if (s.borderStyle == Lcd::bsLowered) {
      lowerRight = Resolve(kBtnHighlight);
      upperLeft = Resolve(kBtnShadow);
    }
    // The right and bottom edges first; the top and left edges over them.
    p.fillRect(w - 1, 0, 1, h, lowerRight);
    p.fillRect(0, h - 1, w, 1, lowerRight);
    p.fillRect(0, 0, w, 1, upperLeft);
    p.fillRect(0, 0, 1, h - 1, upperLeft);
  }

  // A disabled screen shows neither lit nor unlit dots.
  if (!isEnabled()) return;
  const LcdCell& cell = model_.Cell();
  const QByteArrayList text = model_.DisplayText();
  int y = s.borderSpace + 1;
  for (const QByteArray& line : text) {
    int x = s.borderSpace + 1;
    for (char code : line) {
      DrawOneCharacter(p, x, y, quint8(code));
      x += cell.width + s.charSpacing;
    }
    y += cell.height + s.lineSpacing;
  }
}

void TLCDScreen::DrawOneCharacter(QPainter& p, int x, int y, int code) const {
  p.drawImage(x, y, offMatrix_);
  if (code == ' ') return;
  const LcdCell& cell = model_.Cell();
  const LcdSettings& s = model_.settings;
  const bool round = s.pixelShape != Lcd::psSquare && s.pixelSize != Lcd::pix1x1;
  for (int r = 0; r < cell.rows; ++r) {
    for (int c = 0; c < cell.columns; ++c) {
      if (!model_.DotLit(code, r, c)) continue;
      const QRect dot(x + c * (cell.dotWidth + s.pixelSpacing), y + r * (cell.dotHeight + s.pixelSpacing),
                      cell.dotWidth, cell.dotHeight);
      if (round) {
        FillRuns(p, roundDot_, dot.x(), dot.y(), trueOn_);
      } else {
        p.fillRect(dot, trueOn_);
      }
    }
  }
}
