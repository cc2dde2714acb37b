// Configuration, call-record, numbers-list and firmware files.

#include "configimage.h"
#include "files.h"
#include "filesaves.h"
#include "globals.h"
#include "numberslistfile.h"
#include "testsupport.h"

#include <QtTest>

using TestSupport::PathIn;
using TestSupport::ReadAll;
using TestSupport::WriteAll;

namespace {
// A file of `size` bytes whose image content is (offset * 7) & 0xFF.
QByteArray CodedFile(int size) {
  // Each byte is the image value (i * 7) & 0xFF, XORed with the low byte of its offset, which is
  // how the file stores it; at i = 3 the file holds 0x15 ^ 0x03 = 0x16, and a load gives back
  // 0x15.
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) b[i] = static_cast<char>(((i * 7) & 0xFF) ^ (i & 0xFF));
  return b;
}
}  // namespace

// The tests work on the shared ConfigImage, NumbersList and CallCount. Each saves or loads a real
// file in the test's folder and checks both the bytes on disk and what the globals hold
// afterwards.
class TestFiles : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    // The write seam stays cut after failedSaveKeepsOldFile sets it, and this class has no
    // cleanup(). Clearing it here keeps that cut from failing the tests that run after it.
    FileTestHooks::failWriteAfter = -1;
  }

  // The mask is the low byte of the offset, so it starts again every 256 bytes: offset 256 takes
  // 0x00 and 257 takes 0x01.
  void offsetXor_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("mask");
    QTest::newRow("0") << 0 << 0x00;
    QTest::newRow("255") << 255 << 0xFF;
    QTest::newRow("256") << 256 << 0x00;
    QTest::newRow("257") << 257 << 0x01;
  }
  void offsetXor() {
    QFETCH(int, offset);
    QFETCH(int, mask);
    // Every byte in the image is the same, so the saved file shows nothing but the coding; at
    // offset 255 it holds 0x3C ^ 0xFF = 0xC3.
    ConfigImage.fill(0x3C);
    QVERIFY(SaveImageFile(PathIn(QStringLiteral("a.k40")), ConfigFileLimit, nullptr));
    const QByteArray file = ReadAll(PathIn(QStringLiteral("a.k40")));
    QCOMPARE(file.size(), 32768);
    QCOMPARE(int(static_cast<std::uint8_t>(file[offset])), 0x3C ^ mask);
    // and the coding is its own inverse
    std::uint8_t b = 0x3C;
    // Coding the byte a second time at the same offset must give back 0x3C, which is what lets a
    // load use the same coding as a save.
    OffsetXor(&b, 1, offset);
    OffsetXor(&b, 1, offset);
    QCOMPARE(int(b), 0x3C);
  }

  // The stored count is the smaller of the file size and the limit. A 40000-byte k40 stores 32768
  // bytes, and a 140000-byte r40 stores 130000 under CallFileLoadLimit.
  void loadReadsOnlyWhatTheFileHolds_data() {
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("stored");
    QTest::newRow("100-byte k40") << 100 << int(ConfigFileLimit) << 100;
    QTest::newRow("40000-byte k40") << 40000 << int(ConfigFileLimit) << 32768;
    QTest::newRow("140000-byte r40") << 140000 << int(CallFileLoadLimit) << 130000;
  }
  void loadReadsOnlyWhatTheFileHolds() {
    QFETCH(int, fileSize);
    QFETCH(int, limit);
    QFETCH(int, stored);
    ConfigImage.fill(0xEE);
    WriteAll(PathIn(QStringLiteral("f")), CodedFile(fileSize));
    QVERIFY(LoadImageFile(PathIn(QStringLiteral("f")), limit, nullptr));
    for (int i = 0; i < stored; ++i) {
      if (ConfigImage[i] != ((i * 7) & 0xFF)) QFAIL(qPrintable(QStringLiteral("byte %1").arg(i)));
    }
    // The first byte past what was stored, and the last byte of the image, keep the 0xEE fill, so
    // a load never clears the rest of the image.
    QCOMPARE(int(ConfigImage[stored]), 0xEE);
    QCOMPARE(int(ConfigImage[ConfigImageSize - 1]), 0xEE);
  }

  // A missing file and a folder must both fail before any byte of the image is touched; byte 0
  // keeps 0x11 after each try.
  void failedLoadLeavesImage() {
    ConfigImage.fill(0x11);
    QString error;
    QVERIFY(!LoadImageFile(PathIn(QStringLiteral("missing.k40")), ConfigFileLimit, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(int(ConfigImage[0]), 0x11);
    // a folder is not a file either
    QVERIFY(!LoadImageFile(TestSupport::Dir(), ConfigFileLimit, &error));
    QCOMPARE(int(ConfigImage[0]), 0x11);
  }

  // The count stored in the image is capped at 6000 when read, so 6500 and 7000 both give 6000.
  void callCountCappedAt6000_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("count");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("6000") << 6000 << 6000;
    QTest::newRow("6500") << 6500 << 6000;
    QTest::newRow("7000") << 7000 << 6000;
  }
  void callCountCappedAt6000() {
    QFETCH(int, stored);
    QFETCH(int, count);
    // The value is written little-endian at Area::CallBufferControl. The next line checks that its
    // low byte sits at 0x5FF0.
    SetImageLe16(Area::CallBufferControl, stored);
    QCOMPARE(int(ConfigImage[0x5FF0]), stored & 0xFF);
    QCOMPARE(CallCountFromImage(), count);
  }

  // The file length is the 0x8010-byte header plus 16 bytes per call. With no calls that is 32784,
  // and with 6000 calls it is 32784 + 96000 = 128784.
  void callFileLength() {
    CallCount = 0;
    QVERIFY(SaveImageFile(PathIn(QStringLiteral("c.r40")), CallFileLength(), nullptr));
    QCOMPARE(ReadAll(PathIn(QStringLiteral("c.r40"))).size(), 32784);
    CallCount = 6000;
    QCOMPARE(CallFileLength(), qsizetype{128784});
  }

  // The count is the length past the 0x8010 header divided by 16, rounded down and capped at 6000.
  // A file shorter than the header counts 0. At the load limit, (130000 − 32784) / 16 gives 6076,
  // which the cap cuts to 6000.
  void callsInFileLength_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("calls");
    QTest::newRow("short file") << 20000 << 0;
    QTest::newRow("header only") << 0x8010 << 0;
    QTest::newRow("part of a record") << 0x8010 + 15 << 0;
    QTest::newRow("one record") << 0x8010 + 16 << 1;
    QTest::newRow("three and a part") << 0x8010 + 16 * 3 + 7 << 3;
    QTest::newRow("6000 records") << 0x8010 + 16 * 6000 << 6000;
    QTest::newRow("load limit") << int(CallFileLoadLimit) << 6000;
  }
  void callsInFileLength() {
    QFETCH(int, length);
    QFETCH(int, calls);
    QCOMPARE(CallsInFileLength(length), calls);
  }

  // The last argument receives how many bytes were stored: the whole 0x8010 + 40 under the call
  // limit, but only ConfigFileLimit when the k40 limit is smaller than the file.
  void loadSaysHowMuchWasRead() {
    WriteAll(PathIn(QStringLiteral("f")), CodedFile(0x8010 + 40));
    qsizetype loaded = -1;
    QVERIFY(LoadImageFile(PathIn(QStringLiteral("f")), CallFileLoadLimit, nullptr, &loaded));
    QCOMPARE(loaded, qsizetype{0x8010 + 40});
    QVERIFY(LoadImageFile(PathIn(QStringLiteral("f")), ConfigFileLimit, nullptr, &loaded));
    QCOMPARE(loaded, ConfigFileLimit);
  }

  // With 2 calls the file is 0x8010 + 32 = 0x8030 bytes long, so the bytes set in the loop are
  // exactly what it carries.
  void saveRoundTrip() {
    for (int i = 0; i < 0x8010 + 32; ++i) ConfigImage[i] = static_cast<std::uint8_t>(i * 13);
    CallCount = 2;
    QVERIFY(SaveImageFile(PathIn(QStringLiteral("r.r40")), CallFileLength(), nullptr));
    const auto saved = ConfigImage;
    ConfigImage.fill(0);
    QVERIFY(LoadImageFile(PathIn(QStringLiteral("r.r40")), CallFileLoadLimit, nullptr));
    QVERIFY(std::equal(saved.begin(), saved.begin() + 0x8030, ConfigImage.begin()));
    // Byte 0x8030 lies past the end of the file, so it keeps the zero set before the load.
    QCOMPARE(int(ConfigImage[0x8030]), 0);
  }

  // The seam cuts the save at byte 20000. The old file must be left whole, and no second file may
  // be left beside it.
  void failedSaveKeepsOldFile() {
    const QString path = PathIn(QStringLiteral("keep.k40"));
    const QByteArray old = CodedFile(32768);
    WriteAll(path, old);
    ConfigImage.fill(0x77);
    FileTestHooks::failWriteAfter = 20000;
    QString error;
    QVERIFY(!SaveImageFile(path, ConfigFileLimit, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(QDir(TestSupport::Dir()).entryList(QDir::Files), QStringList{QStringLiteral("keep.k40")});
  }

  // A save does not make missing folders along the path; it fails with a reason.
  void saveIntoMissingFolderFails() {
    QString error;
    QVERIFY(!SaveImageFile(PathIn(QStringLiteral("no/such/dir/x.k40")), ConfigFileLimit, &error));
    QVERIFY(!error.isEmpty());
  }

  // A missing list loads without error and reads as zeros. A save writes exactly 4096 bytes, fewer
  // than NumbersList holds, since index 4096 exists in memory.
  void numbersList() {
    const QString path = PathIn(QStringLiteral("wykaz.num"));
    QVERIFY(LoadNumbersList(path, nullptr));  // missing: empty list, no error
    QCOMPARE(int(NumbersList[0]), 0);
    for (int i = 0; i < NumbersListSize; ++i) NumbersList[i] = static_cast<std::uint8_t>(i);
    QVERIFY(SaveNumbersList(path, nullptr));
    const QByteArray saved = ReadAll(path);
    QCOMPARE(saved.size(), 4096);
    QCOMPARE(int(static_cast<std::uint8_t>(saved[4095])), 4095 & 0xFF);
    NumbersList.fill(0xAB);
    // A 100-byte file fills bytes 0–99 and clears 100–4095. Byte 4096 and beyond are never in the
    // file, so they keep 0xAB.
    WriteAll(path, saved.left(100));
    QVERIFY(LoadNumbersList(path, nullptr));
    QCOMPARE(int(NumbersList[99]), 99);
    QCOMPARE(int(NumbersList[100]), 0);  // the rest of the 4,096 is cleared
    QCOMPARE(int(NumbersList[4095]), 0);
    QCOMPARE(int(NumbersList[4096]), 0xAB);  // beyond what the file carries
  }

  // What another copy of the program may do to "wykaz.num" between this
  // copy's start and its close, and whether this copy sees it. The file at
  // start is `before` (absent when null).
  void numbersListChangedOnDisk_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");  // null: removed
    QTest::addColumn<bool>("changed");
    const QByteArray list = QByteArray(6, '\0') + "\x12\x34" + QByteArray(4088, '\0');
    const QByteArray other = QByteArray(3, '\0') + "\x12\x34\x56" + QByteArray(4090, '\0');
    QTest::newRow("saved again, same bytes") << list << list << false;
    QTest::newRow("other bytes") << list << other << true;
    QTest::newRow("last byte") << list << list.left(4095) + "\x01" << true;
    QTest::newRow("grown beyond the list") << list << list + "x" << true;
    // The list read from both files is the same, yet the file counts as changed, because the
    // comparison is of the bytes on disk, not of the list decoded from them.
    QTest::newRow("short file saved whole")
        << QByteArray(10, 'a') << QByteArray(10, 'a') + QByteArray(4086, '\0') << true;
    QTest::newRow("removed") << list << QByteArray() << true;
    QTest::newRow("made") << QByteArray() << other << true;
    // A file made empty where there was none counts as a change; only a file still absent counts
    // as none.
    QTest::newRow("made empty") << QByteArray() << QByteArray("") << true;
    QTest::newRow("still missing") << QByteArray() << QByteArray() << false;
  }
  void numbersListChangedOnDisk() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, changed);
    const QString path = PathIn(QStringLiteral("wykaz.num"));
    if (!before.isNull()) WriteAll(path, before);
    NumbersListFile file(path);
    QVERIFY(file.Load(nullptr));
    QVERIFY(file.Read());
    QVERIFY(!file.ListChanged());
    QVERIFY(!file.FileChanged());
    // The old file is removed first, so the "removed" rows leave no file at all and the others
    // hold only `after`.
    QFile::remove(path);
    if (!after.isNull()) WriteAll(path, after);
    QCOMPARE(file.FileChanged(), changed);
    // Changes on disk never mark the list in memory as changed; the two checks stay apart.
    QVERIFY(!file.ListChanged());  // the list in memory is this copy's own
  }

  // Whether the file already holds what a save of the list would write: its
  // 4,096 bytes exactly, whoever wrote them.
  void numbersListFileHoldsList_data() {
    QTest::addColumn<QByteArray>("onDisk");  // null: no file
    QTest::addColumn<bool>("holds");
    // The list loaded from the missing file is all zeros. With bytes 3–5 set to 0x44 below, memory
    // matches `list` exactly.
    const QByteArray list = QByteArray(3, '\0') + "\x44\x44\x44" + QByteArray(4090, '\0');
    QTest::newRow("the same bytes") << list << true;
    QTest::newRow("another list") << QByteArray(3, '\0') + "\x12\x34\x56" + QByteArray(4090, '\0') << false;
    // A shorter file fails even though the missing bytes would read back as zeros: all 4096 bytes
    // must be on disk, no more and no fewer.
    QTest::newRow("the same list, shorter file") << list.left(6) << false;
    QTest::newRow("the same list and more") << list + "x" << false;
    QTest::newRow("no file") << QByteArray() << false;
  }
  void numbersListFileHoldsList() {
    QFETCH(QByteArray, onDisk);
    QFETCH(bool, holds);
    const QString path = PathIn(QStringLiteral("wykaz.num"));
    NumbersListFile file(path);
    QVERIFY(file.Load(nullptr));
    NumbersList[3] = NumbersList[4] = NumbersList[5] = 0x44;
    if (!onDisk.isNull()) WriteAll(path, onDisk);
    QCOMPARE(file.FileHoldsList(), holds);
  }

  // The list counts as changed only when its bytes differ from what was read;
  // once saved, what it saved is what was read.
  void numbersListChangedInMemory() {
    const QString path = PathIn(QStringLiteral("wykaz.num"));
    NumbersListFile file(path);
    QVERIFY(file.Load(nullptr));
    // Index 4096 lies past the 4096 bytes the file carries, so it never counts toward a change.
    NumbersList[4096] = 0x77;  // beyond what the file carries
    QVERIFY(!file.ListChanged());
    NumbersList[7] = 0x34;
    QVERIFY(file.ListChanged());
    // Putting a byte back to the value that was read clears the change. The comparison is with
    // what was read, not a flag set by any write.
    NumbersList[7] = 0;  // typed back as it was
    QVERIFY(!file.ListChanged());
    NumbersList[4095] = 1;
    QVERIFY(file.ListChanged());
    // After a save, what was saved becomes the reference, both for the list in memory and for the
    // file on disk.
    QVERIFY(file.Save(nullptr));
    QVERIFY(!file.ListChanged());
    QVERIFY(!file.FileChanged());
    QCOMPARE(ReadAll(path).size(), 4096);
  }

  // A list that cannot be read is not counted as read, and the list in
  // memory stays as it was.
  void unreadableNumbersListIsNotRead() {
    const QString path = PathIn(QStringLiteral("wykaz.num"));
    // The list's path is made a folder, so Load must fail with the folder reason and leave
    // NumbersList untouched.
    QDir().mkpath(path);
    NumbersList[0] = 0x42;
    NumbersListFile file(path);
    QString error;
    QVERIFY(!file.Load(&error));
    QCOMPARE(error, QStringLiteral("To jest folder, nie plik"));
    QVERIFY(!file.Read());
    QCOMPARE(int(NumbersList[0]), 0x42);
  }

  void firmwareBuild() {
    // Configuration bytes are set at 0x1000–0x4FFF, and the firmware area from 0x8000 gets 0xC3
    // over 65000 bytes.
    const auto cfg = [](int i) { return (i ^ (i >> 8)) & 0xFF; };
    for (int i = 0x1000; i < 0x5000; ++i) ConfigImage[i] = static_cast<std::uint8_t>(cfg(i));
    for (int i = 0x8000; i < 0x8000 + 65000; ++i) ConfigImage[i] = 0xC3;
    const auto before = ConfigImage;
    QVERIFY(BuildFirmware(TestSupport::Dir(), nullptr));
    // Byte i of the output comes from image byte 0x8000 + i. The configuration window
    // 0x1000–0x4FFF lands at output 256 through 256 + 0x3FFF = 16639, so 16640 is firmware again.
    QByteArray com = ReadAll(PathIn(QStringLiteral("krt41.com")));
    QCOMPARE(com.size(), 65000);
    QCOMPARE(int(static_cast<std::uint8_t>(com[0])), 0xC3);
    QCOMPARE(int(static_cast<std::uint8_t>(com[256])), cfg(0x1000));
    QCOMPARE(int(static_cast<std::uint8_t>(com[16639])), cfg(0x4FFF));
    QCOMPARE(int(static_cast<std::uint8_t>(com[16640])), 0xC3);
    QVERIFY(ConfigImage == before);  // the call records stay intact

    // A 300-byte krt41.bin lies over the start of the output. Byte 255 comes from it, byte 256
    // still holds the configuration, and byte 20000, past the bin, holds the image's firmware.
    QByteArray bin(300, '\x5A');
    WriteAll(PathIn(QStringLiteral("krt41.bin")), bin);
    QVERIFY(BuildFirmware(TestSupport::Dir(), nullptr));
    com = ReadAll(PathIn(QStringLiteral("krt41.com")));
    QCOMPARE(int(static_cast<std::uint8_t>(com[255])), 0x5A);
    QCOMPARE(int(static_cast<std::uint8_t>(com[256])), cfg(0x1000));  // the configuration wins
    QCOMPARE(int(static_cast<std::uint8_t>(com[20000])), 0xC3);
  }

  void statusTexts() {
    // The count is padded to four digits. The last argument sets how many spaces come before
    // "Plik": 7 gives seven and 6 gives six, as the two texts show.
    QCOMPARE(NoCallsFileStatus(QStringLiteral("a.k40")), QStringLiteral("Brak rozmów       Plik: ( a.k40 )"));
    QCOMPARE(CallsFileStatus(12, QStringLiteral("b.r40"), 7),
             QStringLiteral("Ilosc rozmów : 0012       Plik: ( b.r40 )"));
    QCOMPARE(CallsFileStatus(6000, QStringLiteral("b.r40"), 6),
             QStringLiteral("Ilosc rozmów : 6000      Plik: ( b.r40 )"));
  }
};

// The test runs with a QCoreApplication and no GUI. The moc include that follows is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
