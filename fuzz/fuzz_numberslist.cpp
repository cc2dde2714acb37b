// The "wykaz.num" load: the file's first 4,096 bytes land raw in the list, the
// rest of those 4,096 is cleared, nothing beyond them changes, and every entry
// shows as text.

#include "callselection.h"
#include "files.h"
#include "fuzzinput.h"
#include "globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString path = Fuzz::FileWith(file, NumbersListFileName);
  NumbersList.fill(0x3C);
  QString error;
  FUZZ_CHECK(LoadNumbersList(path, &error));
  for (int i = 0; i < NumbersListSize; ++i) {
    const std::uint8_t want = i < file.size() && i < NumbersListFileSize ? static_cast<std::uint8_t>(file[i])
                              : i < NumbersListFileSize                  ? 0
                                                                         : 0x3C;
    FUZZ_CHECK(NumbersList[i] == want);
  }
  for (int entry = 0; entry < NumbersListEntries; ++entry) {
    FUZZ_CHECK(NumbersListNumberText(entry).size() == NumbersListDigits);
    FUZZ_CHECK(NumbersListDescriptionText(entry).size() <= NumbersListDescriptionMax);
  }
  return 0;
}
