#pragma once
// The eight trunk groups that least-cost-routing entries point to: which
// trunk lines belong to each group and the group's name. There is no send
// button here: the groups travel with the routing table's send.

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class TFlatButton;
class TFlatEdit;

inline constexpr int TrunkGroupCount = 8;
inline constexpr int TrunkGroupNameWidth = 16;

int TrunkGroupNameOffset(int group);
// The name of group 0..7: its bytes up to the first zero, at most 16.
QString TrunkGroupName(int group);
// "Wiązka 3 ( name )": how the routing grid and the line editor show group 0..7.
QString TrunkGroupTitle(int group);

// Stores every group's members (bit i = trunk line i+1) and name (Windows-1250,
// at most 16 bytes, zero-filled, no terminator when 16 long), and clears the
// 8 bytes after the membership and the 128 bytes after the names.
void StoreTrunkGroups(const std::array<std::uint8_t, TrunkGroupCount>& members,
                      const std::array<QString, TrunkGroupCount>& names);

class TWiazkiForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWiazkiForm(QWidget* parent = nullptr);
  ~TWiazkiForm() override;

 public Q_SLOTS:
  void FormActivate();
  void FlatButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::array<QCheckBox*, TrunkGroupCount * 8> CB{};
  std::array<TFlatEdit*, TrunkGroupCount> W{};
  TFlatButton* FlatButton1;
  TFlatButton* FlatButton2;
};

extern TWiazkiForm* WiazkiForm;
