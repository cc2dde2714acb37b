#pragma once
// What every fuzz target shares: the Qt application object some code needs,
// a reader that takes typed values off the front of the fuzzer's bytes, and a
// check that stops the run the way a sanitizer does.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

// One application object for the whole run, made on first use.
inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
}

// A failed expectation is a finding: say what, then abort so the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                  \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  bool Empty() const { return m_pos >= m_size; }
  std::size_t Left() const { return m_size - m_pos; }

  std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }

  // Up to `n` bytes (fewer at the end).
  QByteArray Bytes(std::size_t n) {
    n = std::min(n, Left());
    QByteArray b(reinterpret_cast<const char*>(m_data + m_pos), static_cast<qsizetype>(n));
    m_pos += n;
    return b;
  }
  QByteArray Rest() { return Bytes(Left()); }

  // A field of text: a length byte, then that many bytes read as UTF-8 or as
  // Latin-1 (so every character up to U+00FF and beyond can come up).
  QString Text() {
    const std::uint8_t head = Byte();
    const QByteArray b = Bytes(head & 0x3F);
    return (head & 0x40) ? QString::fromUtf8(b) : QString::fromLatin1(b);
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

}  // namespace Fuzz

#include <QFile>
#include <QTemporaryDir>

namespace Fuzz {

// Writes `bytes` to a file of the run's own folder and returns its path.
inline QString FileWith(const QByteArray& bytes, const QString& name) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(name);
  QFile f(path);
  FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  FUZZ_CHECK(f.write(bytes) == bytes.size());
  f.close();
  return path;
}

}  // namespace Fuzz
