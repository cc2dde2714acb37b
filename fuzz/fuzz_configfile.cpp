// The "*.k40" load: any file content lands decoded in the image from offset 0,
// no more than 32,768 bytes, and every other byte of the image stays as it was.

#include "files.h"
#include "fuzzinput.h"
#include "globals.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString path = Fuzz::FileWith(file, QStringLiteral("fuzz.k40"));
  static std::vector<std::uint8_t> background;
  if (background.empty()) {
    for (int i = 0; i < ConfigImageSize; ++i) background.push_back(static_cast<std::uint8_t>(i * 31 + 7));
  }
  std::copy(background.begin(), background.end(), ConfigImage.begin());
  QString error;
  FUZZ_CHECK(LoadImageFile(path, ConfigFileLimit, &error));

  std::vector<std::uint8_t> want = background;
  const std::size_t stored = std::min<std::size_t>(size, ConfigFileLimit);
  for (std::size_t i = 0; i < stored; ++i) want[i] = static_cast<std::uint8_t>(data[i] ^ (i & 0xFF));
  FUZZ_CHECK(std::equal(want.begin(), want.end(), ConfigImage.begin()));
  return 0;
}
