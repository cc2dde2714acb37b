#include "blad.h"

#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "userprompt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

TBlad1* Blad1 = nullptr;

namespace {

// The box is an alert, as a message box is, not a plain dialog.
QAccessibleInterface* ErrorBoxAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(TBlad1::staticMetaObject.className()) && object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
  return nullptr;
}

}  // namespace

ErrorBoxText ErrorBoxLines(int result) {
  const QString readError = QStringLiteral("Blad odczytu");
  switch (result) {
    case 19: return {QStringLiteral("Poziom 6 przeznaczony jest"), QStringLiteral("do pracy bez centarli")};
    case 300: return {readError, QStringLiteral("(brak odpowiedzi 1)")};
    case 301: return {readError, QStringLiteral("Bledna odpowiedz")};
    case 302: return {readError, QStringLiteral("Blad CRC")};
    case 303: return {QStringLiteral("Odczyt przerwany"), QString()};
    case 400: return {QStringLiteral("Brak potwierdzenia"), QStringLiteral("(po przeslaniu)")};
    // No "OK" for a programming frame: the block before it was answered, so
    // the exchange holds the data; what it did not confirm is the programming.
    case 401:
    case 402:
      return {QStringLiteral("Brak potwierdzenia programowania"), QStringLiteral("(centrala przyjęła dane)")};
    case 500: return {readError, QStringLiteral("(blad CRC)")};
    case 501: return {readError, QStringLiteral("(brak odpowiedzi 2)")};
    case 505: return {readError, QStringLiteral("(brak odpowiedzi 40)")};
    default: return {QStringLiteral("Blad transmisji"), QStringLiteral("(brak odpowiedzi)")};
  }
}

TBlad1::TBlad1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  Blad1 = this;
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(ErrorBoxAccessible);
    return true;
  }();
  (void)factoryInstalled;
  setObjectName(QStringLiteral("Blad1"));
  setWindowTitle(QStringLiteral(" "));
  setModal(true);

  const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
  auto makeImage = [&](const char* name) {
    auto* image = new QLabel(this);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(icon.pixmap(32, 32));
    image->setFixedSize(32, 32);
    return image;
  };
  Napis1 = new QLabel(this);
  Napis1->setObjectName(QStringLiteral("Napis1"));
  Napis1->setAlignment(Qt::AlignCenter);
  Napis2 = new QLabel(this);
  Napis2->setObjectName(QStringLiteral("Napis2"));
  Napis2->setAlignment(Qt::AlignCenter);
  QFont bold = Napis1->font();
  bold.setBold(true);
  Napis1->setFont(bold);

  auto* bevel = m_bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameShape(QFrame::StyledPanel);
  bevel->setFrameShadow(QFrame::Sunken);
  auto* lines = new QVBoxLayout;
  lines->addWidget(Napis1);
  lines->addWidget(Napis2);
  auto* inner = new QHBoxLayout(bevel);
  inner->addWidget(makeImage("Image1"));
  inner->addLayout(lines, 1);
  inner->addWidget(makeImage("Image2"));

  FlatButton1 = new TFlatButton(this);
  FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
  FlatButton1->setText(QStringLiteral("Zamknij"));
  FlatButton1->SetModalResult(mrCancel);
  connect(FlatButton1, &QAbstractButton::clicked, this, &TBlad1::FlatButton1Click);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bevel);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(FlatButton1);
  row->addStretch();
  layout->addLayout(row);
  setMinimumWidth(300);
}

TBlad1::~TBlad1() {
  if (Blad1 == this) Blad1 = nullptr;
}

void TBlad1::showEvent(QShowEvent* event) {
  Napisz();
  FitLines();
  QDialog::showEvent(event);
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void TBlad1::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (event->modifiers() & ~Qt::KeypadModifier) break;
      reject();
      return;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

void TBlad1::Napisz() {
  const ErrorBoxText text = ErrorBoxLines(TransferResult);
  Napis1->setText(text.line1);
  Napis2->setText(text.line2);
  // The caption is a blank: the lines are what a screen reader says.
  setAccessibleName(text.line1);
  setAccessibleDescription(text.line2);
}

// The box takes the size of its lines, which the last showing may have left
// narrower (its minimum width is its own, so the layout would not widen it):
// the frame around the lines takes their new size first, then the box.
void TBlad1::FitLines() {
  m_bevel->layout()->activate();
  layout()->invalidate();
  layout()->activate();
  adjustSize();
}

void TBlad1::FlatButton1Click() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void TBlad1::ShowForResult() {
  if (UserPrompt::IsScripted()) {
    Napisz();
    UserPrompt::Message(this, windowTitle(), Napis1->text() + QLatin1Char('\n') + Napis2->text());
    return;
  }
  exec();
}
