#pragma once
// A shown, active window to put flat controls on, with a background colour of
// its own so that colours taken from the parent can be told apart, and
// pixel reading of a control as it paints.

#include "flatutils.h"
#include "testsupport.h"

#include <QImage>
#include <QPalette>
#include <QWidget>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace ControlHost {

inline constexpr TColor kParentColor = 0xC08040;  // #4080C0

// Shows `window` with the parent colour and waits until it is active.
inline bool Show(QWidget& window) {
  QPalette pal = window.palette();
  pal.setColor(QPalette::Window, ToQColor(kParentColor));
  window.setPalette(pal);
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowActive(&window);
}

// A fresh test state and a shown, active window with the mouse in its far
// corner, away from every control; null when the window would not show.
inline std::unique_ptr<QWidget> NewHost() {
  TestSupport::ResetState();
  auto host = std::make_unique<QWidget>();
  if (!Show(*host)) return nullptr;
  QTest::mouseMove(host.get(), QPoint(390, 290));
  return host;
}

// A left click as a person makes it: over the control, press, release.
inline void ClickAt(QWidget* w, QPoint at) {
  QTest::mouseMove(w, at);
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

// The control as it paints itself, one image pixel per widget pixel.
inline QImage Grab(QWidget* w) {
  QImage image = w->grab().toImage();
  if (image.devicePixelRatio() != 1.0) qWarning("device pixel ratio %f", image.devicePixelRatio());
  return image.convertToFormat(QImage::Format_RGB32);
}

// A colour read back from the screen, printed as $00BBGGRR when a
// comparison fails.
struct Rgb {
  TColor value;
  Rgb(TColor v) : value(v & 0xFFFFFF) {}  // NOLINT: converts on purpose
  bool operator==(const Rgb& other) const { return value == other.value; }
};
inline char* toString(const Rgb& c) {
  return qstrdup(QByteArray("$") + QByteArray::number(c.value, 16).rightJustified(6, '0').toUpper());
}

inline Rgb PixelAt(const QImage& image, int x, int y) { return FromQColor(QColor(image.pixel(x, y))); }
inline Rgb PixelAt(QWidget* w, int x, int y) { return PixelAt(Grab(w), x, y); }

// Pixels of `area` within `tolerance` of `colour` in every channel: text is
// smoothed, so its colour shows exactly only in the cores of its strokes.
inline int CountNear(const QImage& image, const QRect& area, Rgb colour, int tolerance = 40) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const TColor c = PixelAt(image, x, y).value;
      n += std::abs(RedOf(c) - RedOf(colour.value)) <= tolerance &&
           std::abs(GreenOf(c) - GreenOf(colour.value)) <= tolerance &&
           std::abs(BlueOf(c) - BlueOf(colour.value)) <= tolerance;
    }
  return n;
}

// A system colour as the control's palette gives it.
inline Rgb System(const QWidget* w, TColor system) { return ColorToRGB(system, w->palette()); }

// What most control tests share: a fresh state and a shown host window for
// every test function (the controls go on host_), dropped after it. A test
// that also clears something of its own after each function defines its own
// cleanup() and calls this one.
class Fixture : public QObject {
  Q_OBJECT

 protected:
  std::unique_ptr<QWidget> host_;

 protected Q_SLOTS:
  void init() {
    host_ = NewHost();
    QVERIFY(host_);
  }
  void cleanup() { host_.reset(); }
};

}  // namespace ControlHost
