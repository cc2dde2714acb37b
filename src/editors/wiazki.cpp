/*
 * Edits the eight trunk groups. An 8×8 grid of boxes gives each group's member lines as one byte,
 * and a name field sits beside each row. FormActivate refills the boxes and names from the image
 * whenever the program shows the window. Clicking the boxes writes nothing. Only the accept button
 * gathers all 64 boxes and 8 names and hands them to StoreTrunkGroups, which rewrites every
 * membership byte and name slot at once and clears the two tails; without accepting, the image
 * stays as it was.
 */
#include "wiazki.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatedit.h"
#include "flatutils.h"
#include "globals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

TWiazkiForm* WiazkiForm = nullptr;

using namespace EditorWidgets;

namespace {
// The 8 bytes after the membership and the 128 after the eight names: every
// store of the groups clears them.
constexpr int kMembershipTail = Area::TrunkGroupMembership + TrunkGroupCount;
// The names tail starts right after the eighth name, 8 × 16 = 128 bytes past TrunkGroupNames.
constexpr int kNamesTail = Area::TrunkGroupNames + TrunkGroupCount * TrunkGroupNameWidth;
constexpr int kNamesTailLength = 128;
}  // namespace

int TrunkGroupNameOffset(int group) { return Area::TrunkGroupNames + TrunkGroupNameWidth * group; }

QString TrunkGroupName(int group) { return NameField(TrunkGroupNameOffset(group), TrunkGroupNameWidth); }

QString TrunkGroupTitle(int group) {
  return QString::fromUtf8("Wiązka %1 ( %2 )").arg(group + 1).arg(TrunkGroupName(group));
}

void StoreTrunkGroups(const std::array<std::uint8_t, TrunkGroupCount>& members,
                      const std::array<QString, TrunkGroupCount>& names) {
  // The 8 bytes after the membership bytes and the 128 bytes after the names are zeroed on every
  // store, whatever they held.
  std::fill_n(ConfigImage.begin() + kMembershipTail, 8, std::uint8_t{0});
  std::fill_n(ConfigImage.begin() + kNamesTail, kNamesTailLength, std::uint8_t{0});
  for (int g = 0; g < TrunkGroupCount; ++g) {
    // For example, checking LM1 and LM3 of a group stores 0x05 in its byte.
    ConfigImage[Area::TrunkGroupMembership + g] = members[static_cast<std::size_t>(g)];
    const int at = TrunkGroupNameOffset(g);
    // The slot is zeroed before the new name goes in, so a shorter name leaves no bytes of the one
    // it replaces.
    std::fill_n(ConfigImage.begin() + at, TrunkGroupNameWidth, std::uint8_t{0});
    StoreNameField(at, TrunkGroupNameWidth, names[static_cast<std::size_t>(g)]);
  }
}

TWiazkiForm::TWiazkiForm(QWidget* parent) : QDialog(parent) {
  WiazkiForm = this;
  SetUpDialog(this, QStringLiteral("WiazkiForm"), QString::fromUtf8("Definiowanie wiązek"));
  KeepOpenOnEscape(this);
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  for (int i = 0; i < 8; ++i) {
    auto* title = new QLabel(QStringLiteral("LM%1").arg(i + 1), this);
    title->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    grid->addWidget(title, 0, i + 1, Qt::AlignCenter);
  }
  for (int g = 0; g < TrunkGroupCount; ++g) {
    auto* title = new QLabel(QString::fromUtf8("Wiązka %1").arg(g + 1), this);
    title->setObjectName(QStringLiteral("Label%1").arg(g + 9));
    grid->addWidget(title, g + 1, 0);
    for (int i = 0; i < 8; ++i) {
      auto* box = new QCheckBox(this);
      // CB is indexed 8*g + i, for row g and column i: group 2, LM4 is CB[19], named "CB20".
      box->setObjectName(QStringLiteral("CB%1").arg(8 * g + i + 1));
      box->setAccessibleName(QString::fromUtf8("Wiązka %1, LM%2").arg(g + 1).arg(i + 1));
      CB[static_cast<std::size_t>(8 * g + i)] = box;
      grid->addWidget(box, g + 1, i + 1, Qt::AlignCenter);
    }
    auto* name = new TFlatEdit(this);
    name->setObjectName(QStringLiteral("W%1").arg(g + 1));
    name->setMaxLength(TrunkGroupNameWidth);
    // These placeholder names last only until FormActivate fills in the names from the image on
    // show.
    name->setText(QStringLiteral("Wiazka %1").arg(g + 1));
    name->setMinimumWidth(140);
    // Each name field takes its row's title as its label.
    title->setBuddy(name);
    W[static_cast<std::size_t>(g)] = name;
    grid->addWidget(name, g + 1, 9);
  }
  column->addLayout(grid);
  FlatButton1 = Button(this, QStringLiteral("FlatButton1"), QStringLiteral("Akceptuj"));
  FlatButton2 = CancelButton(this, QStringLiteral("FlatButton2"), QStringLiteral("Anuluj"));
  auto* buttons = ButtonRow({FlatButton1, FlatButton2});
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);

  connect(FlatButton1, &TFlatButton::clicked, this, &TWiazkiForm::FlatButton1Click);
}

TWiazkiForm::~TWiazkiForm() {
  if (WiazkiForm == this) WiazkiForm = nullptr;
}

void TWiazkiForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormActivate();
}

void TWiazkiForm::FormActivate() {
  for (int g = 0; g < TrunkGroupCount; ++g) {
    const std::uint8_t members = ConfigImage[Area::TrunkGroupMembership + g];
    for (int i = 0; i < 8; ++i) {
      QCheckBox* box = CB[static_cast<std::size_t>(8 * g + i)];
      const QSignalBlocker b(box);
      // Bit i of the group's byte checks the box in column LMi+1.
      box->setChecked(((members >> i) & 1) != 0);
    }
    TFlatEdit* name = W[static_cast<std::size_t>(g)];
    const QSignalBlocker b(name);
    name->setText(TrunkGroupName(g));
  }
}

void TWiazkiForm::FlatButton1Click() {
  std::array<std::uint8_t, TrunkGroupCount> members{};
  std::array<QString, TrunkGroupCount> names;
  for (int g = 0; g < TrunkGroupCount; ++g) {
    int bits = 0;
    for (int i = 0; i < 8; ++i)
      if (CB[static_cast<std::size_t>(8 * g + i)]->isChecked()) bits |= 1 << i;
    members[static_cast<std::size_t>(g)] = static_cast<std::uint8_t>(bits);
    names[static_cast<std::size_t>(g)] = W[static_cast<std::size_t>(g)]->text();
  }
  // All groups are stored together, so unchanged groups are also rewritten with the values shown.
  StoreTrunkGroups(members, names);
  accept();
}
