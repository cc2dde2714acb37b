// Access codes and the program's version block.

#include "accesscodes.h"
#include "configimage.h"
#include "exeversion.h"
#include "globals.h"
#include "testsupport.h"

#include <QtTest>

namespace {
// Copies the 8 digits of a code into the configuration image at offset, one byte each.
void PutCode(int offset, const CodeDigits& d) {
  for (int i = 0; i < 8; ++i) ConfigImage[offset + i] = d[static_cast<std::size_t>(i)];
}
}  // namespace

class TestAccess : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  void typedCodes_data() {
    QTest::addColumn<bool>("factoryStored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("level");
    // level codes in the image: 1 = 10203040, 2 = 22222222, 3 = 22222222, 4 = 44444444
    QTest::newRow("level 1, digit 0 as 0") << true << "10203040" << 1;
    // Levels 2 and 3 share a code, so the highest matching level is returned.
    QTest::newRow("equal codes: higher wins") << true << "22222222" << 3;
    QTest::newRow("level 4") << true << "44444444" << 4;
    QTest::newRow("wrong") << true << "44444443" << 0;
    QTest::newRow("seven digits") << true << "4444444" << 0;
    // Only the first 8 characters are compared; a ninth is ignored whether or not those 8 match.
    QTest::newRow("nine digits: the ninth ignored") << true << "444444440" << 4;
    QTest::newRow("wrong eight and a ninth") << true << "444444434" << 0;
    QTest::newRow("letter") << true << "4444444a" << 0;
    QTest::newRow("empty") << true << "" << 0;
    // Fixed codes give levels 6, 7 and 8 whatever the image holds.
    QTest::newRow("offline") << true << OfflineCode() << 6;
    QTest::newRow("service") << true << ServiceCode() << 8;
    QTest::newRow("restore") << true << RestoreCodesCode() << 7;
    QTest::newRow("service and a ninth") << true << ServiceCode() + QLatin1Char('x') << 8;
    QTest::newRow("offline and a ninth") << true << OfflineCode() + QLatin1Char('9') << 6;
    // When the image holds a code other than the factory one, that code gives level 4 and the
    // level codes are skipped; the fixed offline code still works.
    QTest::newRow("stored code gives 4") << false << "90817263" << 4;
    QTest::newRow("stored code: level codes not consulted") << false << "44444444" << 0;
    QTest::newRow("stored code: offline still works") << false << OfflineCode() << 6;
  }
  void typedCodes() {
    QFETCH(bool, factoryStored);
    QFETCH(QString, typed);
    QFETCH(int, level);
    // The stored code holds digit 0 as 10.
    PutCode(Area::StoredAccessCode,
            factoryStored ? FactoryStoredCode() : CodeDigits{9, 10, 8, 1, 7, 2, 6, 3});
    // Level codes keep digit 0 as 0, unlike the stored code, so "10203040" matches these bytes.
    PutCode(Area::AccessCodes, {1, 0, 2, 0, 3, 0, 4, 0});
    PutCode(Area::AccessCodes + 8, DefaultLevelCode(2));
    PutCode(Area::AccessCodes + 16, DefaultLevelCode(2));
    PutCode(Area::AccessCodes + 24, DefaultLevelCode(4));
    QCOMPARE(LevelForTypedCode(typed), level);
  }

  void unreadCodesNeverMatch() {
    PutCode(Area::StoredAccessCode, FactoryStoredCode());
    // what the prompt leaves in place of a code it could not read
    for (int n = 0; n < 4; ++n) ConfigImage[Area::AccessCodes + 8 * n] = 0xFE;
    // A code that begins with 0xFE matches no typed code.
    QCOMPARE(LevelForTypedCode(QStringLiteral("00000000")), 0);
  }

  void levelCodeEditing() {
    WriteDefaultLevelCodes();
    // The default code for level n is the digit n repeated 8 times.
    QCOMPARE(LevelCodeText(3), QStringLiteral("33333333"));
    QVERIFY(StoreLevelCode(2, QStringLiteral("12345670")));
    QCOMPARE(LevelCodeText(2), QStringLiteral("12345670"));
    // Level 2 takes bytes 8..15 of the area, and its last digit 0 is stored as 0.
    QCOMPARE(int(ConfigImage[Area::AccessCodes + 15]), 0);
    QVERIFY(!StoreLevelCode(2, QStringLiteral("1234567x")));
    QVERIFY(!StoreLevelCode(2, QStringLiteral("1234567")));
    // A refused code leaves the stored one in place.
    QCOMPARE(LevelCodeText(2), QStringLiteral("12345670"));
    // more than 8 characters: the first 8 count
    QVERIFY(StoreLevelCode(1, QStringLiteral("876543219")));
    QCOMPARE(LevelCodeText(1), QStringLiteral("87654321"));
  }

  void fixedCodesAreWellFormed() {
    QCOMPARE(ServiceCode().size(), 8);
    QCOMPARE(RestoreCodesCode().size(), 8);
    QVERIFY(ServiceCode() != RestoreCodesCode());
    bool ok = false;
    OfflineCode().toInt(&ok);
    QVERIFY(ok);
    QCOMPARE(OfflineCode().size(), 8);
  }

  void versionParts() {
    // Each of the four parts fills one byte, from the top byte down.
    QCOMPARE(PackVersion(QStringLiteral("3.1.0.6")), 0x03010006u);
    // A comma also splits parts, and missing parts count as zero.
    QCOMPARE(PackVersion(QStringLiteral("3,1")), 0x03010000u);
    // A part that is not a number stops packing, so it and every part after it stay zero.
    QCOMPARE(PackVersion(QStringLiteral("3.x.5.6")), 0x03000000u);
    // A 0x prefix reads the part as hex, so 0x10 fills the top byte with 16.
    QCOMPARE(PackVersion(QStringLiteral("0x10.2.3.4")), 0x10020304u);
    QCOMPARE(VersionPart(QStringLiteral("3.1.0.6"), 0), QStringLiteral("3"));
    QCOMPARE(VersionPart(QStringLiteral("3.1.0.6"), 3), QStringLiteral("6"));
    QCOMPARE(VersionPart(QStringLiteral("3.1"), 2), QString());
  }

  void ownVersionBlock() {
    TExeVersion v;
    QVERIFY(v.UseCurrent());
    QCOMPARE(v.Filename(), QCoreApplication::applicationFilePath());
    QCOMPARE(v.GetProductName(), QStringLiteral("VE40"));
    QCOMPARE(v.GetCompanyName(), QStringLiteral("ZENKAR"));
    const QStringList parts = v.GetFileVersion().split(QLatin1Char('.'));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(v.GetMajorVersion(), parts[0]);
    QCOMPARE(v.GetBuild(), parts[3]);
    std::uint32_t packed = 0;
    QString text;
    QVERIFY(TExeVersion::GetFileVersionField(v.Filename(), QStringLiteral("FileVersion"), &text, &packed) >
            0);
    // The packed value's top byte is the major version, the same as the first part of the text.
    QCOMPARE(packed >> 24, parts[0].toUInt());
    // while UseCurrent is on, another file name is ignored
    v.SetFilename(QStringLiteral("/bin/sh"));
    // While UseCurrent is on, the name stays the running program's own path.
    QCOMPARE(v.Filename(), QCoreApplication::applicationFilePath());
    v.SetUseCurrent(false);
    v.SetFilename(QStringLiteral("/bin/sh"));
    // A file without a version block yields empty strings, not an error.
    QCOMPARE(v.GetProductName(), QString());  // no version block there
    QCOMPARE(v.GetMajorVersion(), QString());
  }
};

// The guiless main is enough for these tests; applicationFilePath still needs the core application
// it creates.
QTEST_GUILESS_MAIN(TestAccess)
#include "tst_access.moc"
