#include "gallery.h"

#include <QLabel>
#include <QVBoxLayout>

// The LCD screen's section of the gallery: replace the placeholder by the
// screen in its states (text, scrolling, colours).
QWidget* LcdSection(QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* layout = new QVBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("<b>TLCDScreen</b>"), section));
  layout->addWidget(new QLabel(QStringLiteral("(not yet in the library)"), section));
  return section;
}
