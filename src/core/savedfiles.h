#pragma once
// The service update of saved configurations: chosen charging sections of the
// image written into every "*.k40" of a folder, and the area-code table taken
// over from another exchange model's file ("*.k20", "*.k50").

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

// One section the update can write: the same offset in the image and in a
// "*.k40" file.
struct UpdateSection {
  const char* checkBox;  // the dialog's check box that chooses it
  const char* caption;
  int offset;
  int length;
};

// In the order they are written. The pulse prices are given in their
// placement under ExchangeVersionFlag 0; PlacedUpdateSection tells where they
// are written.
inline constexpr std::array<UpdateSection, 4> kUpdateSections = {{
    {"CzyCen", "cena imp", 0x1CA1, 3},
    {"CzyTar", "taryfy", 0x1A00, 240},
    {"CzyDni", "dni swiateczne", 0x1C40, 32},
    {"CzyUlg", "Godziny ulg", 0x1C00, 64},
}};

// Section `index` of kUpdateSections where the update writes it: the pulse
// prices where the exchange keeps them, by ExchangeVersionFlag (0x1CA1, 3
// bytes, under 0; both prices at 0x1B00, 6 bytes, under 1).
UpdateSection PlacedUpdateSection(std::size_t index);

struct UpdateOutcome {
  int found = 0;       // "*.k40" files in the folder
  QStringList failed;  // "name: reason" of each file left as it was
};

// Writes the chosen sections (in the order of kUpdateSections) of the image,
// coded as a "*.k40" holds them, into every file of `dir` whose name ends in
// ".k40" in any case, sorted by name. The image is only read. Each file is
// saved as every file is (WriteRegularFile), so it stays the file it was and
// a failure leaves it as it was; with no section chosen none is rewritten. A
// file a save would refuse (read-only) is passed over and counted as failed. `progress` hears of each file
// (from 1) before it is written.
UpdateOutcome UpdateConfigFiles(const QString& dir, const std::array<bool, 4>& chosen,
                                const std::function<void(int, const QString&)>& progress = {});

// The other models' file: 256 codes of 8 digits (4 bytes each; digit 0 as
// 0xA, an unused place as 0) and 256 zone bytes (low five bits).
inline constexpr int ImportCodesOffset = 0x1500;
inline constexpr int ImportCodesLength = 1024;
inline constexpr int ImportZonesOffset = 0x1900;
inline constexpr int ImportZonesLength = 256;

// Takes the area codes and their zones of `path` into the first area-code
// table, right-aligns every code and copies the table over the second. A
// file shorter than its blocks converts only the bytes it holds. False with
// the reason when the file cannot be read; the image is then unchanged.
bool ImportAreaCodes(const QString& path, QString* error);

// The byte-level steps of the import, on image bytes in place.
void ImportAreaCodeBytes(const QByteArray& codes, const QByteArray& zones);
// The last digit place filled: unused places (0xF) move to the front.
void RightAlignAreaCode(std::uint8_t* record);
