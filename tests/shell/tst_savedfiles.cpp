// The update of saved configuration files and the area-code import, as plain
// functions and through the "Kopiowanie plikow" dialog.

#include "configimage.h"
#include "files.h"
#include "flatcheckbox.h"
#include "globals.h"
#include "k_opiuj.h"
#include "savedfiles.h"
#include "testsupport.h"
#include "userprompt.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QtTest>

using TestSupport::PathIn;
using TestSupport::ReadAll;
using TestSupport::WriteAll;

namespace {

// A saved configuration whose image bytes are (offset * seed) & 0xFF.
QByteArray SavedFile(int seed) {
  QByteArray b(int(ConfigFileLimit), '\0');
  for (int i = 0; i < b.size(); ++i) b[i] = static_cast<char>(((i * seed) & 0xFF) ^ (i & 0xFF));
  return b;
}

// The image a full save would write, coded.
QByteArray SavedImage() {
  QByteArray b(reinterpret_cast<const char*>(ConfigImage.data()), int(ConfigFileLimit));
  OffsetXor(reinterpret_cast<std::uint8_t*>(b.data()), b.size());
  return b;
}

void FillImage() {
  for (int i = 0; i < ConfigImageSize; ++i) ConfigImage[i] = static_cast<std::uint8_t>(i * 13 + 5);
}

QByteArray Record(int r) {
  return QByteArray(reinterpret_cast<const char*>(ConfigImage.data() + Area::AreaCodeTable1 + 5 * r), 5);
}

}  // namespace

class TestSavedFiles : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  // Three "*.k40" (one named in capitals, one read-only) and two other files:
  // the chosen sections go into the writable two as a full save would put
  // them, nothing else of them changes, the rest is untouched, the image too.
  // With no section chosen no file is rewritten, not even its time stamp.
  void updateFolder_data() {
    QTest::addColumn<QList<bool>>("chosen");
    QTest::newRow("all four") << QList<bool>{true, true, true, true};
    QTest::newRow("tariffs and discount hours") << QList<bool>{false, true, false, true};
    QTest::newRow("none") << QList<bool>{false, false, false, false};
  }
  void updateFolder() {
    QFETCH(QList<bool>, chosen);
    const std::array<bool, 4> pick = {chosen[0], chosen[1], chosen[2], chosen[3]};
    WriteAll(PathIn(QStringLiteral("a.k40")), SavedFile(3));
    WriteAll(PathIn(QStringLiteral("B.K40")), SavedFile(7).left(0x1C20));  // ends inside a section
    WriteAll(PathIn(QStringLiteral("c.k40")), SavedFile(11));
    WriteAll(PathIn(QStringLiteral("d.k20")), SavedFile(5));
    WriteAll(PathIn(QStringLiteral("e.k400")), SavedFile(5));
    const QDateTime saved(QDate(2001, 5, 3), QTime(8, 15));
    const QStringList all = {"a.k40", "B.K40", "c.k40", "d.k20", "e.k400"};
    for (const QString& name : all) {
      QFile f(PathIn(name));
      QVERIFY(f.open(QIODevice::ReadOnly) && f.setFileTime(saved, QFileDevice::FileModificationTime));
    }
    QFile::setPermissions(PathIn(QStringLiteral("c.k40")), QFile::ReadOwner | QFile::ReadGroup);
    FillImage();
    const auto imageBefore = ConfigImage;
    const QByteArray full = SavedImage();

    QStringList seen;
    const UpdateOutcome outcome = UpdateConfigFiles(
        TestSupport::Dir(), pick,
        [&](int n, const QString& name) { seen << QStringLiteral("%1 %2").arg(n).arg(name); });
    QCOMPARE(seen,
             (QStringList{QStringLiteral("1 B.K40"), QStringLiteral("2 a.k40"), QStringLiteral("3 c.k40")}));
    QCOMPARE(outcome.found, 3);
    QCOMPARE(outcome.failed.size(), 1);
    QVERIFY(outcome.failed[0].startsWith(QStringLiteral("c.k40")));
    QVERIFY(ConfigImage == imageBefore);

    for (const auto& [name, seed, size] :
         {std::tuple{QStringLiteral("a.k40"), 3, 0x8000}, std::tuple{QStringLiteral("B.K40"), 7, 0x1C20}}) {
      QByteArray expected = SavedFile(seed).left(size);
      for (std::size_t s = 0; s < kUpdateSections.size(); ++s) {
        if (!pick[s]) continue;
        const UpdateSection sec = PlacedUpdateSection(s);
        if (expected.size() < sec.offset + sec.length) expected.resize(sec.offset + sec.length, '\0');
        expected.replace(sec.offset, sec.length, full.mid(sec.offset, sec.length));
      }
      QCOMPARE(ReadAll(PathIn(name)), expected);
    }
    QCOMPARE(ReadAll(PathIn(QStringLiteral("c.k40"))), SavedFile(11));
    QCOMPARE(ReadAll(PathIn(QStringLiteral("d.k20"))), SavedFile(5));
    QCOMPARE(ReadAll(PathIn(QStringLiteral("e.k400"))), SavedFile(5));
    const bool written = chosen.contains(true);
    for (const QString& name : all) {
      const bool rewritten = written && (name == QStringLiteral("a.k40") || name == QStringLiteral("B.K40"));
      QVERIFY2((QFileInfo(PathIn(name)).lastModified() == saved) != rewritten, qPrintable(name));
    }
  }

  // "cena imp" carries the pulse prices to where the exchange of the
  // program's version keeps them: one price of 3 bytes at 0x1CA1 below
  // firmware 2.0, both prices, 6 bytes, at 0x1B00 from 2.0 on. Nothing else
  // of the file changes.
  void pricesGoWhereTheExchangeKeepsThem_data() {
    QTest::addColumn<int>("versionFlag");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::newRow("below 2.0") << 0 << 0x1CA1 << 3;
    QTest::newRow("2.0 and later") << 1 << 0x1B00 << 6;
  }
  void pricesGoWhereTheExchangeKeepsThem() {
    QFETCH(int, versionFlag);
    QFETCH(int, offset);
    QFETCH(int, length);
    ExchangeVersionFlag = static_cast<std::uint8_t>(versionFlag);
    WriteAll(PathIn(QStringLiteral("a.k40")), SavedFile(3));
    FillImage();
    const QByteArray full = SavedImage();

    const UpdateOutcome outcome = UpdateConfigFiles(TestSupport::Dir(), {true, false, false, false});
    QCOMPARE(outcome.found, 1);
    QVERIFY(outcome.failed.isEmpty());

    QByteArray expected = SavedFile(3);
    expected.replace(offset, length, full.mid(offset, length));
    const QByteArray file = ReadAll(PathIn(QStringLiteral("a.k40")));
    // both placements, to say which one was written
    QCOMPARE(file.mid(0x1B00, 0x1A4).toHex(), expected.mid(0x1B00, 0x1A4).toHex());
    QVERIFY(file == expected);
  }

  void rightAlign_data() {
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("22") << QByteArray("\x22\xFF\xFF\xFF") << QByteArray("\xFF\xFF\xFF\x22");
    QTest::newRow("odd length") << QByteArray("\x12\x3F\xFF\xFF") << QByteArray("\xFF\xFF\xF1\x23");
    QTest::newRow("full") << QByteArray("\x01\x23\x45\x67") << QByteArray("\x01\x23\x45\x67");
    QTest::newRow("empty") << QByteArray("\xFF\xFF\xFF\xFF") << QByteArray("\xFF\xFF\xFF\xFF");
  }
  void rightAlign() {
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    RightAlignAreaCode(reinterpret_cast<std::uint8_t*>(in.data()));
    QCOMPARE(in.toHex(), out.toHex());
  }

  // Codes as the other model keeps them (0xA for the digit 0, 0 unused) and
  // zones in the low five bits.
  void import_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("22, zone 7") << QByteArray("\x22\x00\x00\x00", 4) << 7
                                << QByteArray("\xFF\xFF\xFF\x22\x07");
    QTest::newRow("zero digits, zone 25")
        << QByteArray("\xA2\x2A\x00\x00", 4) << 25 << QByteArray("\xFF\xFF\x02\x20\x25");
    QTest::newRow("eight digits, high bits dropped")
        << QByteArray("\x12\x34\x56\x7A", 4) << 0xE3 << QByteArray("\x12\x34\x56\x70\x03");
    QTest::newRow("unused") << QByteArray("\x00\x00\x00\x00", 4) << 0
                            << QByteArray("\xFF\xFF\xFF\xFF\x00", 5);
  }
  void import() {
    QFETCH(QByteArray, code);
    QFETCH(int, zone);
    QFETCH(QByteArray, record);
    QByteArray file(0x1A00, '\0');
    file.replace(ImportCodesOffset + 4 * 9, 4, code);
    file[ImportZonesOffset + 9] = static_cast<char>(zone);
    WriteAll(PathIn(QStringLiteral("x.k20")), file);
    FillImage();
    QVERIFY(ImportAreaCodes(PathIn(QStringLiteral("x.k20")), nullptr));
    QCOMPARE(Record(9).toHex(), record.toHex());
    QCOMPARE(Record(0).toHex(), QByteArray("ffffffff00"));
    QVERIFY(std::equal(ConfigImage.begin() + Area::AreaCodeTable1, ConfigImage.begin() + Area::AreaCodeTable2,
                       ConfigImage.begin() + Area::AreaCodeTable2));
    QCOMPARE(int(ConfigImage[Area::AreaCodeTable2 + Area::AreaCodeTableLength]),
             (Area::AreaCodeTable2 + Area::AreaCodeTableLength) * 13 % 256 + 5);
  }

  // A file that ends inside the codes converts the bytes it holds and leaves
  // the rest of the table as it was, aligned and copied all the same.
  void importShortFile() {
    QByteArray file(ImportCodesOffset + 6, '\0');
    file[ImportCodesOffset + 4] = '\x33';  // record 1, first digits "33"
    WriteAll(PathIn(QStringLiteral("short.k50")), file);
    ConfigImage.fill(0);
    for (int r = 0; r < 256; ++r) ConfigImage[Area::AreaCodeTable1 + 5 * r + 4] = 0x11;
    QVERIFY(ImportAreaCodes(PathIn(QStringLiteral("short.k50")), nullptr));
    QCOMPARE(Record(0).toHex(), QByteArray("ffffffff11"));
    // Bytes 2 and 3 were not read: their 0 is a digit 0 here, so nothing moves.
    QCOMPARE(Record(1).toHex(), QByteArray("33ff000011"));
    QCOMPARE(Record(2).toHex(), QByteArray("0000000011"));
    QVERIFY(std::equal(ConfigImage.begin() + Area::AreaCodeTable1, ConfigImage.begin() + Area::AreaCodeTable2,
                       ConfigImage.begin() + Area::AreaCodeTable2));
  }

  void importMissingFileChangesNothing() {
    FillImage();
    const auto before = ConfigImage;
    QString error;
    QVERIFY(!ImportAreaCodes(PathIn(QStringLiteral("none.k20")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(ConfigImage == before);
  }

  void dialog() {
    TKopiuj form;
    QCOMPARE(Kopiuj, &form);
    QCOMPARE(form.windowTitle(), QStringLiteral("Kopiowanie plikow"));
    auto* tekst1 = form.findChild<QLabel*>(QStringLiteral("tekst1"));
    auto* tekst2 = form.findChild<QLabel*>(QStringLiteral("tekst2"));
    QVERIFY(tekst1 && tekst2);

    form.Start();  // an empty folder
    QCOMPARE(tekst1->text(), QStringLiteral("Brak plikow !!"));
    QCOMPARE(tekst2->text(), QStringLiteral("Aktualizacja..."));
    form.show();
    QVERIFY(tekst1->text().isEmpty() && tekst2->text().isEmpty());

    WriteAll(PathIn(QStringLiteral("a.k40")), SavedFile(3));
    WriteAll(PathIn(QStringLiteral("b.k40")), SavedFile(3));
    QFile::setPermissions(PathIn(QStringLiteral("b.k40")), QFile::ReadOwner);
    FillImage();
    form.findChild<TFlatCheckBox*>(QStringLiteral("CzyTar"))->SetChecked(true);
    form.Start();
    QCOMPARE(tekst1->text(), QStringLiteral(" Aktualizuje 002       .. b.k40"));
    QCOMPARE(tekst2->text(), QStringLiteral("Zakonczone !!"));
    QCOMPARE(ReadAll(PathIn(QStringLiteral("a.k40"))).mid(0x1A00, 240), SavedImage().mid(0x1A00, 240));
    QCOMPARE(ReadAll(PathIn(QStringLiteral("a.k40"))).mid(0x1C00, 64), SavedFile(3).mid(0x1C00, 64));
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QVERIFY(UserPrompt::ShownMessages()[0].text.contains(QStringLiteral("b.k40")));

    // The import: a cancelled chooser changes nothing, a chosen file imports.
    const auto before = ConfigImage;
    UserPrompt::QueueFileName(QString());
    form.ImportKier();
    QVERIFY(ConfigImage == before);
    QByteArray file(0x1A00, '\0');
    file[ImportCodesOffset] = '\x22';
    file[ImportZonesOffset] = '\x07';
    WriteAll(PathIn(QStringLiteral("m.k20")), file);
    UserPrompt::QueueFileName(PathIn(QStringLiteral("m.k20")));
    form.ImportKier();
    QCOMPARE(Record(0).toHex(), QByteArray("ffffff2207"));
    QCOMPARE(int(ConfigImage[Area::AreaCodeTable2 + 3]), 0x22);
  }
};

QTEST_MAIN(TestSavedFiles)
#include "tst_savedfiles.moc"
