#pragma once
// What the editor tests share: running a modal dialog with actions inside it,
// choosing in lists and typing into fields as a user does, and the image's
// bytes.

#include "globals.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace EditorTest {

// Runs `during` once the modal dialog is showing, then closes it if still open.
inline int ExecWith(QDialog* d, const std::function<void()>& during) {
  QTimer::singleShot(0, d, [d, during] {
    during();
    if (d->isVisible()) d->reject();
  });
  QTimer::singleShot(20000, d, &QDialog::reject);  // a failed check must not hang the run
  return d->exec();
}

template <typename T = QWidget>
T* Child(QWidget* d, const QString& name) {
  T* w = d->findChild<T*>(name);
  if (!w) qWarning("no control %s", qPrintable(name));
  return w;
}

// A choice in a list, as the mouse makes it.
inline void Choose(QWidget* d, const QString& name, int index) {
  auto* c = Child<QComboBox>(d, name);
  c->setCurrentIndex(index);
  Q_EMIT c->activated(index);
}

// Replaces a field's text by typing, then leaves it with Enter.
inline void Type(QWidget* d, const QString& name, const QString& text, bool leave = true) {
  auto* e = Child<QLineEdit>(d, name);
  e->setFocus();
  e->selectAll();
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 128;
  if (text.isEmpty()) {
    QTest::keyClick(e, Qt::Key_Backspace);
  } else if (ascii) {
    QTest::keyClicks(e, text);
  } else {  // the test's keyboard has no Polish letters
    e->insert(text);
    Q_EMIT e->textEdited(e->text());
  }
  if (leave) Q_EMIT e->editingFinished();
}

inline void Click(QWidget* d, const QString& name) {
  auto* b = Child<QAbstractButton>(d, name);
  QMetaObject::invokeMethod(b, "click");  // the flat controls' own click, when they have one
}

inline QByteArray Image(int offset, int count) {
  return QByteArray(reinterpret_cast<const char*>(ConfigImage.data() + offset), count);
}

// A pattern with every bit pattern in every area, so a stray write shows.
inline void FillImagePattern() {
  for (int i = 0; i < 0x8000; ++i) ConfigImage[i] = static_cast<std::uint8_t>(i * 37 + (i >> 7));
}

}  // namespace EditorTest
