// The pieces every configuration editor is built on: typed numbers and
// times, digit codings, bit fields, name fields, the terminal of a typed
// number, and a chain of sends against the fake exchange.

#include "../link/linkfixture.h"

#include "configimage.h"
#include "editorcommon.h"

#include <QAbstractButton>
#include <QTimer>
#include <QtTest>

#include <climits>

using Kind = FakeExchange::Frame::Kind;

namespace {
// Wraps a raw byte buffer in a QByteArray so QCOMPARE can print both sides of a failed byte check;
// the QByteArray holds its own copy of the n bytes.
QByteArray Bytes(const std::uint8_t* data, int n) {
  return QByteArray(reinterpret_cast<const char*>(data), n);
}
// Takes n bytes of ConfigImage from offset as a copy, so later writes to the image do not change a
// value taken before them.
QByteArray Image(int offset, int n) { return Bytes(ConfigImage.data() + offset, n); }
}  // namespace

// Qt Test runs each private slot as a test: initTestCase and cleanupTestCase once around the whole
// run, init and cleanup around every test and every data row, each with its own fake exchange from
// LinkFixture::StartTest.
class TestEditorCommon : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;

 private Q_SLOTS:
  void initTestCase() { LinkFixture::CreateLinkForms(); }
  void cleanupTestCase() { LinkFixture::DeleteLinkForms(); }
  // Each test starts on a fresh fake, so frames, memory and shown messages from one row never
  // reach the next.
  void init() { LinkFixture::StartTest(fake); }
  void cleanup() { LinkFixture::EndTest(fake); }

  // The rows expect LeadingInt to skip leading blanks, including the non-breaking, narrow
  // no-break, ideographic and byte-order-mark ones, then take an optional sign and ASCII digits up
  // to the first other character, so "12ab" gives 12.
  void leadingInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "105" << 105;
    QTest::newRow("leading zero") << "070" << 70;
    QTest::newRow("digits then letters") << "12ab" << 12;
    QTest::newRow("blanks and sign") << "  -7" << -7;
    QTest::newRow("plus") << "+15" << 15;
    // Empty text, letters and a lone sign all give 0, so this reader cannot tell "no number" from
    // zero; ReadTypedAmount's NoNumber status makes that distinction.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("sign alone") << "-" << 0;
    // Fourteen nines do not fit in an int, so the result clamps to INT_MAX or INT_MIN rather than
    // wrapping.
    QTest::newRow("saturates high") << "99999999999999" << INT_MAX;
    QTest::newRow("saturates low") << "-99999999999999" << INT_MIN;
    // An Arabic-Indic digit is not read as a digit: "1" followed by one gives 1, not 13.
    QTest::newRow("non-ASCII digit ends") << QString::fromUtf8("1\u0663") << 1;
    // Text pasted from a web page or a spreadsheet.
    QTest::newRow("non-breaking space") << QString::fromUtf8("\u00A023") << 23;
    QTest::newRow("narrow no-break space and sign") << QString::fromUtf8("\u202F-7") << -7;
    QTest::newRow("byte-order mark, ideographic space") << QString::fromUtf8("\uFEFF\u300012") << 12;
  }
  // QFETCH reads the current row's column by name, with the same type given to addColumn.
  void leadingInt() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(LeadingInt(text), value);
  }

  // The rows expect LeadingNumber to take a point or a comma as the decimal separator, with digits
  // on either side optional, and to stop at a second separator: "1,2.3" gives 1.2 and "," alone
  // gives 0.
  void leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("fraction") << "1.8" << 1.8;
    QTest::newRow("price") << "0.29" << 0.29;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "7." << 7.0;
    QTest::newRow("negative") << "-12.5zl" << -12.5;
    QTest::newRow("comma") << "3,5" << 3.5;
    QTest::newRow("comma price") << "0,29" << 0.29;
    QTest::newRow("comma first") << ",5" << 0.5;
    QTest::newRow("comma, sign and blanks") << " \t-12,75zl" << -12.75;
    QTest::newRow("second separator ends") << "1,2.3" << 1.2;
    QTest::newRow("comma alone") << "," << 0.0;
    QTest::newRow("none") << "zl" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("pasted non-breaking space") << QString::fromUtf8("\u00A00,29") << 0.29;
    // Zero-width and non-breaking spaces before the number are skipped, and the one after "1,8"
    // just ends it.
    QTest::newRow("zero-width space") << QString::fromUtf8("\u200B\u00A01,8\u00A0") << 1.8;
  }
  void leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE on doubles compares fuzzily, so 0.29 read from the text matches the literal 0.29.
    QCOMPARE(LeadingNumber(text), value);
  }

  // Amounts read in exact decimals: what was typed, or a refusal where the
  // text is not one number; never the part of it before a separator.
  void typedAmount_data() {
    // Each row gives the text, the decimals kept, the rounding mode, the expected status as an int
    // and the amount in units of 10 to the minus decimals.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("halfUp");
    // Compared as int(a.status) in typedAmount.
    QTest::addColumn<int>("status");  // TypedAmountStatus
    QTest::addColumn<qint64>("units");
    const int ok = int(TypedAmountStatus::Ok);
    const int none = int(TypedAmountStatus::NoNumber);
    const int unreadable = int(TypedAmountStatus::Unreadable);
    // The row lambda keeps each case on one line; u turns the UTF-8 literals into QStrings so the
    // non-ASCII blanks, letters and signs reach the reader unchanged.
    const auto row = [](const char* name, const QString& text, int decimals, bool halfUp, int status,
                        qint64 units) {
      QTest::newRow(name) << text << decimals << halfUp << status << units;
    };
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    // Binary fractions put these a hair below the hundredth typed.
    row("0,53", u("0,53"), 2, false, ok, 53);
    row("0.59", u("0.59"), 2, false, ok, 59);
    row("1,05", u("1,05"), 2, false, ok, 105);
    row("2.10", u("2.10"), 2, false, ok, 210);
    // Units count hundredths here: 9999,99 is 9999 times 100 plus 99, 999999.
    row("9999,99", u("9999,99"), 2, false, ok, 999999);
    // Leading zeros, as in a padded price shown back, change nothing: "0000.53" still gives 53.
    row("shown price typed back", u("0000.53"), 2, false, ok, 53);
    // ",5" reads as 0.50, 50 units; "+7." as 7.00, 700 units.
    row("point first", u(",5"), 2, false, ok, 50);
    row("point last", u("+7."), 2, false, ok, 700);
    row("negative", u("-12,5zl"), 2, false, ok, -1250);
    // Truncate drops every digit past the decimals kept: 0,999 gives 99, not 100.
    row("third decimal dropped", u("0,999"), 2, false, ok, 99);
    // HalfUp looks at the first dropped digit: in 1,005 it is 5, so 100 becomes 101; in 1,0049 it
    // is 0, so 100 stays; for -1,005 the step goes away from zero, to -101.
    row("third decimal rounds half up", u("1,005"), 2, true, ok, 101);
    row("below half", u("1,0049"), 2, true, ok, 100);
    row("negative half away from zero", u("-1,005"), 2, true, ok, -101);
    // With 0 decimals and Truncate, 90,9 gives 90 whole units.
    row("whole seconds", u("90,9"), 0, false, ok, 90);
    // Sixty nines would overflow a qint64, so the expected result is status Ok with units clamped
    // to TypedAmountLimit.
    row("far too many digits", QString(60, QLatin1Char('9')), 2, false, ok, TypedAmountLimit);
    // Blanks of every kind around the number.
    row("pasted non-breaking space", u("\u00A00,29"), 2, false, ok, 29);
    row("blanks after", u("0,29\u00A0\u2003"), 2, false, ok, 29);
    row("byte-order mark and tab", u("\uFEFF\t0,29 zl"), 2, false, ok, 29);
    // Thousands as a Polish user groups them.
    row("space between thousands", u("1 234,5"), 2, false, ok, 123450);
    row("non-breaking space between thousands", u("1\u00A0234,5"), 2, false, ok, 123450);
    // Two groupings in one amount, 1 234 567,89, give 123456789 hundredths.
    row("millions, narrow no-break space", u("1\u202F234\u00A0567,89"), 2, false, ok, 123456789);
    row("grouped whole number", u("12 000"), 0, false, ok, 12000);
    // Refused rather than read as another number.
    row("point thousands, comma decimals", u("1.234,5"), 2, false, unreadable, 0);
    row("comma thousands, point decimals", u("1,234.5"), 2, false, unreadable, 0);
    row("second separator", u("1,2,3"), 2, false, unreadable, 0);
    // Groups of two or four digits, a first group of four, or a blank before the fraction each
    // make the text Unreadable.
    row("a group of two", u("1 23"), 2, false, unreadable, 0);
    row("a group of four", u("1 2345"), 2, false, unreadable, 0);
    row("first group of four", u("1234 567"), 2, false, unreadable, 0);
    row("blank before the fraction", u("1 234 ,5"), 2, false, unreadable, 0);
    row("semicolon for a comma", u("1;23"), 2, false, unreadable, 0);
    // U+2212, the typographic minus, is not taken as a sign: the text is refused rather than read
    // as a positive 0,29.
    row("another minus sign", u("\u22120,29"), 2, false, unreadable, 0);
    // Digits after words refuse the whole text, where LeadingNumber would stop at 12.
    row("digits after words", u("12 zl 50 gr"), 2, false, unreadable, 0);
    row("non-ASCII digit", u("1\u0663"), 2, false, unreadable, 0);
    // No digit at all: 0, as an emptied field.
    row("empty", QString(), 2, false, none, 0);
    row("letters", u("zl"), 2, false, none, 0);
    row("comma alone", u(" , "), 2, false, none, 0);
  }
  void typedAmount() {
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, halfUp);
    QFETCH(int, status);
    QFETCH(qint64, units);
    const TypedAmount a =
        ReadTypedAmount(text, decimals, halfUp ? AmountRounding::HalfUp : AmountRounding::Truncate);
    QCOMPARE(int(a.status), status);
    QCOMPARE(qint64(a.units), units);
  }

  // Each row writes value into count bits starting at bit first of one image byte: 0xFF with bits
  // 0 to 1 set to 01 gives 0xFD, and 0xFF put into 2 bits at bit 4 keeps to mask 0x30.
  void bitFields_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("after");
    QTest::newRow("low two bits keep the rest") << 0xFF << 0 << 2 << 1 << 0xFD;
    QTest::newRow("high nibble") << 0x0F << 4 << 4 << 8 << 0x8F;
    QTest::newRow("too wide a value keeps to its bits") << 0x00 << 4 << 2 << 0xFF << 0x30;
    QTest::newRow("one bit on") << 0x00 << 7 << 1 << 1 << 0x80;
    QTest::newRow("one bit off") << 0xFF << 3 << 1 << 0 << 0xF7;
  }
  void bitFields() {
    QFETCH(int, before);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, value);
    QFETCH(int, after);
    // The byte is preset so the check after the write shows that bits outside the field keep their
    // value.
    ConfigImage[0x2003] = static_cast<std::uint8_t>(before);
    SetImageBits(0x2003, first, count, value);
    QCOMPARE(int(ConfigImage[0x2003]), after);
    // ImageBits reads back only the field, so the expected value is cut to count bits: 0xFF in 2
    // bits reads as 3.
    QCOMPARE(ImageBits(0x2003, first, count), value & ((1 << count) - 1));
    // The neighbouring bytes are expected to stay 0, which shows the write keeps to 0x2003; the
    // check holds only while the test starts with them at 0.
    QCOMPARE(int(ConfigImage[0x2002]), 0);
    QCOMPARE(int(ConfigImage[0x2004]), 0);
  }

  void nameFields() {
    // The 'X' sits right after the 16-byte field, so every 17-byte check below also shows that no
    // write passes the width.
    ConfigImage[0x3D10] = 'X';  // the next field
    // Filling the field with '#' shows which bytes StoreNameField leaves as they were.
    std::fill_n(ConfigImage.begin() + 0x3D00, 16, std::uint8_t{'#'});
    StoreNameField(0x3D00, 16, QStringLiteral("Kasa"));
    // a shorter text ends in one zero; the rest is padded only when the field is left
    QCOMPARE(Image(0x3D00, 6), QByteArray("Kasa\0#", 6));
    // NameField reads up to the zero byte, so the '#' bytes after it are not part of the name.
    QCOMPARE(NameField(0x3D00, 16), QStringLiteral("Kasa"));
    // PadNameField turns the zero and every byte after it, up to the width, into spaces: "Kasa"
    // and twelve spaces, with the 'X' untouched.
    PadNameField(0x3D00, 16);
    QCOMPARE(Image(0x3D00, 17), QByteArray("Kasa            X"));
    // Polish letters in the code page; a letter it lacks becomes '?'; never past the width
    SetNameField(0x3D00, 16, QString::fromUtf8("Łódź €ж biuro księgowe"));
    // The 22-character text is cut to its first 16 characters, "Łódź €ж biuro ks", with ж stored
    // as '?', and no zero or padding since it fills the width.
    QCOMPARE(Image(0x3D00, 17), QByteArray("\xA3\xF3"
                                           "d\x9F \x80? biuro ks"
                                           "X"));
    // The letter the code page lacks reads back as '?', not as the letter typed.
    QCOMPARE(NameField(0x3D00, 16), QString::fromUtf8("Łódź €? biuro ks"));
    // Unlike StoreNameField, SetNameField pads at once: an empty text leaves 16 spaces.
    SetNameField(0x3D00, 16, QString());
    QCOMPARE(Image(0x3D00, 17), QByteArray("                X"));
  }

  // The rows show StoreTypedDigits packing up to four digits into nibbles, high nibble first, with
  // the digit 0 stored as nibble A and unused nibbles as 0: "1203" gives 0x12 0xA3 and "9" gives
  // 0x90 0x00.
  void typedDigits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1203") << "1203" << true << QByteArray("\x12\xA3", 2) << "1203";
    QTest::newRow("empty") << "" << true << QByteArray("\x00\x00", 2) << "";
    QTest::newRow("9 alone") << "9" << true << QByteArray("\x90\x00", 2) << "9";
    // Blanks and dashes between digits are skipped: "1 2-0" is stored as 120, 0x12 0xA0.
    QTest::newRow("separators between digits") << "1 2-0" << true << QByteArray("\x12\xA0", 2) << "120";
    // Refused, the nibbles keep what they held: a cut or a letter taken for
    // a digit would be another number.
    QTest::newRow("five digits") << "123456" << false << QByteArray("\x12\x34", 2) << "1234";
    QTest::newRow("letter") << "a5" << false << QByteArray("\x12\x34", 2) << "1234";
    QTest::newRow("star") << "*1" << false << QByteArray("\x12\x34", 2) << "1234";
  }
  void typedDigits() {
    QFETCH(QString, text);
    QFETCH(bool, stored);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    // The third byte lies past the four nibbles; its 0x77 must survive every row, stored or
    // refused.
    std::uint8_t data[3] = {0x12, 0x34, 0x77};
    QCOMPARE(StoreTypedDigits(data, 4, text), stored);
    QCOMPARE(Bytes(data, 2), bytes);
    QCOMPARE(int(data[2]), 0x77);
    // TypedDigitsText shows the digits back, nibble A as 0; the unused zero nibbles add nothing,
    // so "\x90\x00" shows as "9".
    QCOMPARE(TypedDigitsText(data, 4), shown);
  }

  // StoreDigits and DigitsText take a DigitCoding, and each coding has its own nibbles for digits
  // and for the characters it accepts; the rows pin the bytes each must give.
  void tableCodings_data() {
    QTest::addColumn<int>("coding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("area code") << int(DigitCoding::AreaCode) << "022" << QByteArray("\x02\x2F", 2) << "022";
    QTest::newRow("prefix, star and hash")
        << int(DigitCoding::Prefix) << "0*#" << QByteArray("\x0A\xBF", 2) << "0*#";
    // In a prefix a letter ends the digits: "1x2" keeps only the 1, so the 2 after the letter is
    // lost and the rest of the width is filled.
    QTest::newRow("prefix, letter ends")
        << int(DigitCoding::Prefix) << "1x2" << QByteArray("\x1F\xFF", 2) << "1";
    QTest::newRow("key") << int(DigitCoding::Key) << "10p" << QByteArray("\x1A\xE0", 2) << "10p";
    QTest::newRow("lcr") << int(DigitCoding::Lcr) << "0,#" << QByteArray("\xAD\xC0", 2) << "0,#";
  }
  void tableCodings() {
    QFETCH(int, coding);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const auto c = static_cast<DigitCoding>(coding);
    // Starting from 0x55 in both bytes shows that every nibble of the width is rewritten: no
    // expected pair keeps a 5.
    std::uint8_t data[2] = {0x55, 0x55};
    StoreDigits(c, data, 4, text);
    QCOMPARE(Bytes(data, 2), bytes);
    QCOMPARE(DigitsText(c, data, 4), shown);
  }

  // StoreBcdDigits writes the value as six BCD digits, right-aligned in three bytes: 12345 gives
  // 01 23 45, and the fourth byte keeps its 0x77.
  void bcdDigits() {
    std::uint8_t price[4] = {0, 0, 0, 0x77};
    StoreBcdDigits(price, 6, 12345);
    QCOMPARE(Bytes(price, 4), QByteArray("\x01\x23\x45\x77", 4));
    QCOMPARE(BcdDigitsValue(price, 6), std::int64_t{12345});
    // A value of seven digits keeps its low six: 1234567 gives 23 45 67.
    StoreBcdDigits(price, 6, 1234567);  // only the low six digits
    QCOMPARE(Bytes(price, 3), QByteArray("\x23\x45\x67", 3));
    // A nibble above 9 counts with its value in its place: the digits 0,0,0,A,0,0 give 10 times
    // 100, so 1000.
    const std::uint8_t odd[3] = {0x00, 0x0A, 0x00};  // a nibble above 9 counts with its value
    QCOMPARE(BcdDigitsValue(odd, 6), std::int64_t{1000});
  }

  // The rows expect StoreImageTime to take HH:MM, H:MM, HHMM or HH.MM and store hour and minute as
  // two BCD bytes: "8:00" gives 0x08 0x00; a refused text leaves both bytes as they were.
  void typedTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("HH:MM") << "07:30" << true << QByteArray("\x07\x30", 2);
    QTest::newRow("H:MM") << "8:00" << true << QByteArray("\x08\x00", 2);
    QTest::newRow("HHMM") << "2215" << true << QByteArray("\x22\x15", 2);
    QTest::newRow("point") << "22.15" << true << QByteArray("\x22\x15", 2);
    // Refused: the bytes stay as they were.
    QTest::newRow("empty") << "" << false << QByteArray("\x5A\xA5", 2);
    QTest::newRow("hour 24") << "24:00" << false << QByteArray("\x5A\xA5", 2);
    QTest::newRow("letters") << "ab:cd" << false << QByteArray("\x5A\xA5", 2);
  }
  void typedTimes() {
    QFETCH(QString, text);
    QFETCH(bool, stored);
    QFETCH(QByteArray, bytes);
    ConfigImage[0x1C00] = 0x5A;
    ConfigImage[0x1C01] = 0xA5;
    // 0x77 after the two time bytes shows that the write keeps to two bytes.
    ConfigImage[0x1C02] = 0x77;
    QCOMPARE(StoreImageTime(0x1C00, text), stored);
    QCOMPARE(Image(0x1C00, 2), bytes);
    QCOMPARE(int(ConfigImage[0x1C02]), 0x77);
    // BcdPairText shows each byte as two hex digits with ':' unless another separator is given;
    // 0x3A shows as "3A" with no check that it is a valid minute.
    QCOMPARE(BcdPairText(0x07, 0x30), QStringLiteral("07:30"));
    QCOMPARE(BcdPairText(0x12, 0x3A, QLatin1Char('/')), QStringLiteral("12/3A"));
  }

  // Terminals 0 to 29 get the numbers 100 to 129, terminal 30 none and terminal 31 the same 120 as
  // terminal 20, so First gives 20 and Highest gives 31 for "120".
  void terminalOfTypedNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("highest");
    QTest::newRow("one terminal") << "105" << 5 << 5;
    QTest::newRow("two terminals") << "120" << 20 << 31;
    // Cut to 10 bits, 1129 was 105: a mistyped number is nobody's.
    QTest::newRow("beyond 10 bits") << "1129" << -1 << -1;
    QTest::newRow("blank between digits") << "1 05" << 5 << 5;
    QTest::newRow("no terminal") << "150" << -1 << -1;
    QTest::newRow("empty") << "" << int(NoTerminal) << int(NoTerminal);
    // Letters must not match terminal 30, which keeps no number.
    QTest::newRow("letters match no unnumbered terminal") << "abc" << -1 << -1;
  }
  void terminalOfTypedNumber() {
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(int, highest);
    for (int t = 0; t < 30; ++t) SetSubscriberDirNumber(t, 100 + t);
    SetSubscriberDirNumber(31, 120);  // terminal 30 keeps no number
    QCOMPARE(TerminalForText(text, NumberMatch::First), first);
    QCOMPARE(TerminalForText(text, NumberMatch::Highest), highest);
    // TypedTerminalValue gives the whole typed value: 1129 stays 1129, text with letters gives -1
    // and empty text gives 1022.
    QCOMPARE(TypedTerminalValue(QStringLiteral("1129")), 1129);
    QCOMPARE(TypedTerminalValue(QStringLiteral("12ab")), -1);
    QCOMPARE(TypedTerminalValue(QString()), 1022);
  }

  // --- A chain of sends -----------------------------------------------------

  void sendChain() {
    // The chain tests run over the tcp transport of the fake; AccessLevel 4 is set because
    // levelOneSendsNothing shows that level 1 sends nothing.
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    AccessLevel = 4;
    // Filling the area with 1 to 64 lets the memory check catch a shifted, missing or repeated
    // byte.
    for (int i = 0; i < 64; ++i) ConfigImage[0x2550 + i] = static_cast<std::uint8_t>(i + 1);
    // Each AreaSend gives the operation, the image address, the length and the name used in a
    // failure message.
    const QList<AreaSend> areas = {{WriteBlock, 0x3D00, 512, "opisy abonentów"},
                                   {WriteProgram, 0x2550, 64, "numery abonentów"}};
    // SendAreas returns how many areas the exchange took; here both.
    QCOMPARE(SendAreas(nullptr, areas), qsizetype{2});
    QList<int> addresses;
    // The programming trigger is also written as a block, so it is filtered out to leave one data
    // block per area, in send order.
    for (const FakeExchange::Frame& f : fake->Frames())
      if (f.kind == Kind::BlockWrite && f.address != Area::ProgrammingTrigger) addresses.append(f.address);
    QCOMPARE(addresses, (QList<int>{0x3D00, 0x2550}));
    QCOMPARE(fake->Memory().mid(0x2550, 64), Image(0x2550, 64));
    // A fully sent chain shows no message.
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  void sendChainStopsAtTheFirstFailure() {
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    AccessLevel = 4;
    // The fake gives no OK to any block, so the first area fails; SendAreas then returns 0, and
    // the frame check shows that nothing was sent for the areas at 0x2000 and 0x2550.
    fake->Behave().noOk.insert(FakeExchange::Ack::Block);
    const QList<AreaSend> areas = {{WriteBlock, 0x3D00, 512, "opisy abonentów"},
                                   {WriteBlock, 0x2000, 1024, "uprawnienia abonentów"},
                                   {WriteProgram, 0x2550, 64, "numery abonentów"}};
    QCOMPARE(SendAreas(nullptr, areas), qsizetype{0});
    for (const FakeExchange::Frame& f : fake->Frames()) QVERIFY(f.address < 0x2000 || f.address >= 0x3D00);
    // The message lists the failed area and every one after it, one per line under its heading.
    QCOMPARE(UserPrompt::ShownMessages().constLast().text,
             QString::fromUtf8(
                 "Do centrali nie przesłano:\nopisy abonentów\nuprawnienia abonentów\nnumery abonentów"));
  }

  void sendChainStopsOnPrzerwij() {
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    AccessLevel = 4;
    // the long first block is still going when the user stops it
    QTimer::singleShot(100, Transmit,
                       [] { Transmit->findChild<QAbstractButton*>(QStringLiteral("Przerwij"))->click(); });
    // The first block of 8146 bytes keeps the send busy long enough for the timer's click to land
    // while it is going; the second area, at 0x2400, must never be sent.
    const QList<AreaSend> areas = {{WriteBlock, 0x6000, 8146, "opisy linii"},
                                   {WriteProgram, 0x2400, 272, "uprawnienia linii"}};
    QCOMPARE(SendAreas(nullptr, areas), qsizetype{0});
    for (const FakeExchange::Frame& f : fake->Frames()) QVERIFY(f.address != 0x2400);
    QCOMPARE(UserPrompt::ShownMessages().constLast().text,
             QString::fromUtf8("Do centrali nie przesłano:\nopisy linii\nuprawnienia linii"));
  }

  // "Przerwij" once the exchange has taken an area: that area went, and the
  // message names only those after it. A programming write went once its
  // programming was triggered; stopped before, the exchange holds its data
  // unconfirmed, and the message names it apart from those not sent.
  void sendChainPrzerwijAfterTheExchangeTookTheArea_data() {
    // Each row gives the operation of the first area, the frame on which Przerwij is pressed, and
    // how many areas SendAreas must report as sent.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("sent");
    QTest::newRow("block, awaiting its OK") << int(WriteBlock) << "block" << 1;
    QTest::newRow("programming write, in the programming frames")
        << int(WriteProgram) << "programming mode" << 0;
    QTest::newRow("programming write, in the programming wait") << int(WriteProgram) << "trigger" << 1;
  }
  void sendChainPrzerwijAfterTheExchangeTookTheArea() {
    QFETCH(int, operation);
    QFETCH(QString, when);
    QFETCH(int, sent);
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    AccessLevel = 4;
    // An empty frame means pressing as soon as the frame at 0x3D00 arrives, while the block awaits
    // its OK; otherwise the press waits for the programming-mode or trigger frame.
    const QByteArray frame = when == QStringLiteral("programming mode") ? Wire::ProgrammingModeFrame()
                             : when == QStringLiteral("trigger")        ? Wire::ProgrammingTriggerFrame()
                                                                        : QByteArray();
    // watch is the connection's context, so the lambda can drop its own connection and Przerwij is
    // pressed only once; the connection also ends when watch goes out of scope.
    QObject watch;
    // FrameReceived gives the index of the new frame in Frames().
    connect(fake.get(), &FakeExchange::FrameReceived, &watch, [this, frame, &watch](int i) {
      const FakeExchange::Frame& f = fake->Frames()[i];
      if (frame.isEmpty() ? f.address == 0x3D00 : f.bytes == frame) {
        disconnect(fake.get(), nullptr, &watch, nullptr);
        LinkFixture::PressPrzerwij();
      }
    });
    const QList<AreaSend> areas = {{operation, 0x3D00, 512, "opisy abonentów"},
                                   {WriteBlock, 0x2000, 16, "uprawnienia abonentów"}};

    // A block the exchange has taken counts as sent, and a programming write counts only from its
    // trigger on: 1, 0 and 1 for the three rows.
    QCOMPARE(SendAreas(nullptr, areas), qsizetype{sent});

    // Przerwij was pressed exactly once in every row.
    QCOMPARE(Transmit->UserAbort(), 1u);
    // In every row the first area's bytes reached the fake's memory, even where it is reported as
    // not sent.
    QCOMPARE(fake->Memory().mid(0x3D00, 512), Image(0x3D00, 512));
    for (const FakeExchange::Frame& f : fake->Frames()) QVERIFY(f.address != 0x2000);
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    // Only a programming write stopped before its trigger is unconfirmed; NotSentText builds the
    // expected message from the areas after the sent ones, with that flag.
    const bool unconfirmed = operation == WriteProgram && sent == 0;
    QCOMPARE(UserPrompt::ShownMessages()[0].text, NotSentText(areas, sent, unconfirmed));
  }
};

// QTEST_MAIN creates the application and runs every private slot in declaration order; the moc
// include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestEditorCommon)
#include "tst_editorcommon.moc"
