// controls_gallery [name]: every flat control in each of its states, side by
// side, on a dialog-coloured window. Presses are forced by sending the
// controls the events a mouse would; then the control named `name` gets the
// keyboard focus ("Edit", the last edit, by default); then the buttons,
// check boxes and radio buttons shown hovered or pressed are given the hover
// look (see Hoverable). Object names are the kind and the column: Button0..,
// Speed0.., Check0.., Radio0.., Edit0.., Combo0.., Gauge0..; the last edit
// and combo box are "Edit" and "Combo".

#include "flatanimwnd.h"
#include "flatbutton.h"
#include "flatcheckbox.h"
#include "flatcombobox.h"
#include "flatedit.h"
#include "flatgauge.h"
#include "flathint.h"
#include "flatlistbox.h"
#include "flatprogressbar.h"
#include "flatradiobutton.h"
#include "flatsound.h"
#include "flatspeedbutton.h"
#include "flattabcontrol.h"
#include "gallery.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

// A flat button, check box or radio button that can show the hover look
// with the mouse elsewhere. An enter event does not last: the one control
// showing hover is checked every 100 ms to have the mouse still over it, and
// a second control entered ends the first one's hover. So the look is set
// here without either, and set again when the mouse, passing over the
// control, takes it away.
template <typename Base>
class Hoverable : public Base {
 public:
  void ShowHover() {
    forced_ = true;
    this->hovered_ = true;
    this->update();
  }

 protected:
  void leaveEvent(QEvent* e) override {
    Base::leaveEvent(e);
    if (forced_) ShowHover();
  }

 private:
  bool forced_ = false;
};

namespace {

// Things to do once the window is active: the edits entered and the
// presses first, then the focus, then hover, which a check box loses with
// the focus.
struct Forced {
  QList<QWidget*> entered;
  QList<QWidget*> pressed;
  QList<std::function<void()>> hovered;
};

// A strip of four 16 x 16 images (up, disabled, down, latched) on a
// transparent olive background: a black-outlined square filled per state.
QImage GlyphStrip(int count) {
  QImage strip(16 * count, 16, QImage::Format_RGB32);
  strip.fill(QColor(0x80, 0x80, 0x00));
  QPainter p(&strip);
  const QColor fills[4] = {Qt::yellow, Qt::gray, Qt::red, Qt::green};
  for (int i = 0; i < count; ++i) {
    p.fillRect(QRect(16 * i + 3, 3, 10, 10), Qt::black);
    p.fillRect(QRect(16 * i + 4, 4, 8, 8), fills[i]);
  }
  return strip;
}

// A section: a title and the states as columns, on the window's own colour
// so that the controls' parent colour is the one around them.
QGridLayout* Section(QVBoxLayout* page, const QString& title, const QStringList& states) {
  page->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(title)));
  auto* box = new QWidget;
  page->addWidget(box);
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(10);
  for (int i = 0; i < states.size(); ++i)
    grid->addWidget(new QLabel(QStringLiteral("<small>%1</small>").arg(states[i])), 0, i);
  return grid;
}

void Place(QGridLayout* grid, int row, int column, QWidget* w, const QString& name) {
  w->setObjectName(name);
  w->setFixedSize(w->size());
  grid->addWidget(w, row, column, Qt::AlignLeft | Qt::AlignTop);
}

template <typename Button>
void Buttons(QGridLayout* grid, int row, const QString& kind, Forced& forced) {
  const QStringList states = {"normal", "hovered",         "pressed",        "latched", "disabled",
                              "glyph",  "glyph, disabled", "glyph, latched", "empty"};
  const bool speed = std::is_base_of_v<TFlatSpeedButton, Button>;
  for (int i = 0; i < states.size(); ++i) {
    auto* b = new Button;
    const QString& state = states[i];
    b->setText(speed ? QStringLiteral("&Do") : QStringLiteral("&Zamknij"));
    if (speed) b->resize(40, 40);
    if (state.startsWith("glyph")) b->SetGlyph(GlyphStrip(speed ? 4 : 1));
    if (state.endsWith("latched")) {
      b->SetGroupIndex(10 + i);
      b->SetDown(true);
    }
    if (state.endsWith("disabled")) b->setEnabled(false);
    if (state == "empty") b->setText(QString());
    if (state == "hovered") forced.hovered << [b] { b->ShowHover(); };
    if (state == "pressed") forced.pressed << b;
    Place(grid, row, i, b, kind + QString::number(i));
  }
}

template <typename Check>
void Checks(QGridLayout* grid, int row, const QString& kind, const QString& caption, Forced& forced) {
  const QStringList states = {"unchecked", "checked",           "hovered",       "pressed",
                              "disabled",  "disabled, checked", "right, checked"};
  for (int i = 0; i < states.size(); ++i) {
    auto* c = new Check;
    const QString& state = states[i];
    c->setText(caption);
    if (state.endsWith("checked") && !state.endsWith("unchecked")) {
      c->SetGroupIndexIfAny(i);
      c->SetChecked(true);
    }
    if (state.startsWith("disabled")) c->setEnabled(false);
    if (state.startsWith("right")) c->SetLayout(decltype(c->Layout())(1));
    // A press comes with the mouse over the control.
    if (state == "hovered" || state == "pressed") forced.hovered << [c] { c->ShowHover(); };
    if (state == "pressed") forced.pressed << c;
    Place(grid, row, i, c, kind + QString::number(i));
  }
}

}  // namespace

// Each radio button of the gallery is alone in its group, so that all the
// checked ones stay checked.
class GalleryRadio : public Hoverable<TFlatRadioButton> {
 public:
  void SetGroupIndexIfAny(int i) { SetGroupIndex(100 + i); }
};
class GalleryCheck : public Hoverable<TFlatCheckBox> {
 public:
  void SetGroupIndexIfAny(int) {}
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString focusName = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Edit");

  QWidget window;
  window.setWindowTitle(QStringLiteral("Flat controls"));
  QPalette pal = window.palette();
  pal.setColor(QPalette::Window, QColor(0xEB, 0xEA, 0xE1));  // the dialogs' $E1EAEB
  window.setPalette(pal);
  auto* page = new QVBoxLayout(&window);
  Forced forced;

  auto* buttons = Section(page, QStringLiteral("TFlatButton, TFlatSpeedButton"),
                          {"normal", "hovered", "pressed", "latched", "disabled", "glyph", "glyph, disabled",
                           "glyph, latched", "no caption"});
  Buttons<Hoverable<TFlatButton>>(buttons, 1, QStringLiteral("Button"), forced);
  Buttons<Hoverable<TFlatSpeedButton>>(buttons, 2, QStringLiteral("Speed"), forced);

  auto* checks = Section(
      page, QStringLiteral("TFlatCheckBox, TFlatRadioButton"),
      {"unchecked", "checked", "hovered", "pressed", "disabled", "disabled, checked", "right, checked"});
  Checks<GalleryCheck>(checks, 1, QStringLiteral("Check"), QStringLiteral("LCR &wlaczony"), forced);
  Checks<GalleryRadio>(checks, 2, QStringLiteral("Radio"), QStringLiteral("&Kolejno"), forced);

  auto* fields = Section(page, QStringLiteral("TFlatEdit, TFlatComboBox"),
                         {"normal", "hovered / list", "with text", "disabled", "focused"});
  for (int i = 0; i < 5; ++i) {
    auto* e = new TFlatEdit;
    // The edit keeps no watch on the mouse: an enter event lasts. It shows
    // no hover while another flat edit has the focus, so its look is drawn
    // before the focus goes to "Edit" and stays until it is drawn again; it
    // shows for sure with another control named: controls_gallery Button0.
    if (i == 1) forced.entered << e;
    if (i >= 2) e->setText(QStringLiteral("100"));
    if (i == 3) e->setEnabled(false);
    Place(fields, 1, i, e, i == 4 ? QStringLiteral("Edit") : QStringLiteral("Edit%1").arg(i));
  }
  const QStringList items = {"10 s", "15 s", "20 s", "1 min.", "1 min. 30 s"};
  for (int i = 0; i < 5; ++i) {
    auto* c = new TFlatComboBox;
    c->resize(121, 21);
    c->addItems(items);
    c->setCurrentIndex(i);
    if (i == 1 || i == 4) c->SetStyle(csDropDownList);
    if (i == 3) c->setEnabled(false);
    if (i == 2) c->SetColor(0xE1EAEB);
    Place(fields, 2, i, c, i == 4 ? QStringLiteral("Combo") : QStringLiteral("Combo%1").arg(i));
  }

  auto* gauges =
      Section(page, QStringLiteral("TFlatGauge"), {"0 %", "50 %", "100 %", "Max = Min", "no text"});
  for (int i = 0; i < 5; ++i) {
    auto* g = new TFlatGauge;
    g->resize(145, 25);
    if (i == 0) g->SetProgress(0);
    if (i == 1 || i == 4) g->SetProgress(50);
    if (i == 2) g->SetProgress(100);
    if (i == 3) {
      g->SetMaxValue(0);
      g->SetMinValue(0);
    }
    if (i == 4) g->SetShowText(false);
    Place(gauges, 1, i, g, QStringLiteral("Gauge%1").arg(i));
  }

  auto* more = Section(
      page, QStringLiteral("TFlatTabControl, TFlatListBox, TFlatProgressBar, TFlatSound, TFlatAnimWnd"),
      {"tabs on top", "tabs below, disabled", "list", "arrow bands, 2 chosen", "disabled", "progress"});
  for (int i = 0; i < 2; ++i) {
    auto* t = new TFlatTabControl;
    t->resize(200, 120);
    t->SetTabs({QStringLiteral("&Abonenci"), QStringLiteral("&Linie"), QStringLiteral("&Inne")});
    t->SetActiveTab(1);
    auto* inside = new QLabel(QStringLiteral("strona"), t);
    inside->move(10, 30);
    if (i == 1) {
      t->SetTabPosition(tpBottom);
      t->setEnabled(false);
    }
    Place(more, 1, i, t, QStringLiteral("Tabs%1").arg(i));
  }
  const QStringList names = {"Kowalski", "Nowak",       "Wisniewski", "Wojcik",
                             "Kaminski", "Lewandowski", "Zielinski",  "Szymanski"};
  for (int i = 0; i < 3; ++i) {
    auto* l = new TFlatListBox;
    l->SetItems(names.mid(0, i == 0 ? 3 : 8));
    if (i == 1) {
      l->SetScrollBars(true);
      l->SetMultiSelect(true);
      l->SetSelected(1, true);
      l->SetSelected(3, true);
    }
    if (i == 2) {
      l->SetSelected(0, true);
      l->setEnabled(false);
    }
    Place(more, 1, 2 + i, l, QStringLiteral("List%1").arg(i));
  }
  auto* bars = new QWidget;
  auto* barsLayout = new QGridLayout(bars);
  barsLayout->setContentsMargins(0, 0, 0, 0);
  const int positions[] = {50, 100, 70, 30};
  for (int i = 0; i < 4; ++i) {
    auto* b = new TFlatProgressBar;
    b->setObjectName(QStringLiteral("Progress%1").arg(i));
    b->SetPosition(positions[i]);
    if (i == 2) b->SetSmooth(true);
    if (i == 3) b->SetOrientation(pbVertical);
    b->setFixedSize(b->size());
    barsLayout->addWidget(b, i == 3 ? 0 : i, i == 3 ? 1 : 0, i == 3 ? 3 : 1, 1, Qt::AlignLeft | Qt::AlignTop);
  }
  auto* sound = new TFlatSound(bars);
  auto* play = new TFlatButton;
  play->setObjectName(QStringLiteral("PlaySound"));
  play->setText(QStringLiteral("Dzwiek"));
  QObject::connect(play, &QAbstractButton::clicked, sound, [sound] { sound->Play(); });
  barsLayout->addWidget(play, 3, 0);
  auto* anim = new TFlatAnimWnd(&window);
  auto* minimize = new TFlatButton;
  minimize->setObjectName(QStringLiteral("Minimize"));
  minimize->setText(QStringLiteral("Minimalizuj"));
  QObject::connect(minimize, &QAbstractButton::clicked, anim, &TFlatAnimWnd::Minimize);
  auto* heard = new QLabel(QStringLiteral("-"));
  heard->setObjectName(QStringLiteral("AnimEvents"));
  QObject::connect(anim, &TFlatAnimWnd::OnMinimize, heard,
                   [heard] { heard->setText(QStringLiteral("OnMinimize")); });
  QObject::connect(anim, &TFlatAnimWnd::OnRestore, heard,
                   [heard] { heard->setText(QStringLiteral("OnRestore")); });
  barsLayout->addWidget(minimize, 4, 0);
  barsLayout->addWidget(heard, 4, 1);
  more->addWidget(bars, 1, 5, Qt::AlignLeft | Qt::AlignTop);

  page->addWidget(LcdSection(&window));
  page->addStretch();

  TFlatHint hint;
  auto* hinted = new QLabel(QStringLiteral("Hover here for a hint; one shows below the window."));
  hinted->setToolTip(QStringLiteral("Kod centrali"));
  page->addWidget(hinted);

  window.move(0, 0);
  window.show();
  window.activateWindow();

  QTimer::singleShot(300, &window, [&] {
    for (QWidget* w : forced.entered) {
      QEnterEvent enter(QPointF(3, 3), w->mapTo(&window, QPointF(3, 3)), w->mapToGlobal(QPointF(3, 3)));
      QApplication::sendEvent(w, &enter);
      w->repaint();
    }
    for (QWidget* w : forced.pressed) {
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(w, &press);
    }
    if (auto* focus = window.findChild<QWidget*>(focusName)) focus->setFocus();
    for (const auto& hover : forced.hovered) hover();
    auto* sample = new QWidget(&window);
    sample->setToolTip(QStringLiteral("Minimalny czas Flash ktory bedzie akceptowany przez centrale"));
    hint.ShowHintFor(sample, window.geometry().bottomLeft() + QPoint(40, 10));
  });
  return app.exec();
}
