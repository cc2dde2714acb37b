/*
 * Builds a call listing from the call records and renders it as grid cells, printed lines,
 * text-export lines and bytes. BuildListing decodes and filters every record once. It then
 * optionally buckets the calls by subscriber or trunk with a stable counting sort, producing
 * `calls` and `rows` of three kinds: call, group rule and empty. ListingCell maps a grid row and
 * column to text, with row 0 as the titles. PrintedRows and TextExportRows assemble their lines
 * from those same cells through Piece tables. The VAT rate and description stored at build time
 * feed every cost line and header.
 */
#include "listing.h"

#include "configimage.h"
#include "cp1250.h"
#include "globals.h"

#include <array>

namespace {

// keyOf masks with kSubscriberKeys - 1, so this count must stay a power of two for the mask to
// cover the keys 0..1023.
constexpr int kSubscriberKeys = 1024;  // directory numbers are 10 bits
// Trunk buckets are 0..7, and keyOf uses trunkIndex directly as the bucket.
constexpr int kTrunkKeys = 8;

// A grid column's title and the width ListingColumnWidth reports for it.
struct Column {
  const char* title;
  int width;
};
// The order must match CallCell's switch. The short layout inserts "Tar" (zone) at index 7 and
// narrows "Czas" to 60.
constexpr std::array<Column, 9> kLongColumns{{{"Lp.", 55},
                                              {"Lm", 30},
                                              {"Ab", 40},
                                              {"Data", 110},
                                              {"Godz", 60},
                                              {"Numer", 135},
                                              {"Czas", 80},
                                              {"Imp", 50},
                                              {"      Koszt", 280}}};
constexpr std::array<Column, 10> kShortColumns{{{"Lp.", 55},
                                                {"Lm", 30},
                                                {"Ab", 40},
                                                {"Data", 110},
                                                {"Godz", 60},
                                                {"Numer", 135},
                                                {"Czas", 60},
                                                {"Tar", 40},
                                                {"Imp", 50},
                                                {"      Koszt", 280}}};
// The nine cells of a group's rule row, for columns 0..8; ListingCell puts the group's cost in
// column 9 instead.
constexpr std::array<const char*, 9> kRuleCells{
    "==", "==", "===", "==========", "=====", "============", "=====", "==", "===="};

QString Repeat(char c, int n) { return QString(n, QLatin1Char(c)); }

QString Blanks(int n) { return Repeat(' ', n); }

// The long layout puts pulses in column 7, cost in 8 and nothing in 9. The short layout puts zone
// in 7, pulses in 8 and cost in 9.
QString CallCell(const DecodedCall& c, int column) {
  const bool isLong = c.layout == LongLayout;
  switch (column) {
    case 0: return PositionText(c);
    case 1: return TrunkText(c);
    case 2: return SubscriberText(c);
    case 3: return DateText(c);
    case 4: return TimeText(c);
    case 5: return NumberText(c);
    case 6: return DurationText(c);
    case 7: return isLong ? PulsesText(c) : ZoneText(c);
    case 8: return isLong ? CostText(c.cost) : PulsesText(c);
    case 9: return isLong ? QString() : CostText(c.cost);
    default: return QString();
  }
}

// The closing cost line of the printout and text export: net total, VAT rate and gross amount from
// ApplyVatToValue. The leading blanks shift it to line up under the rows of each output.
QString CostLine(const Listing& l, int leadingBlanks, const char* caption) {
  const VatAmounts v = ApplyVatToValue(l.totalValue, l.vatPercent);
  return Blanks(leadingBlanks) + QString::asprintf("%s            %10.2f %s+VAT(%02d%%) = %10.2f %s   ",
                                                   caption, l.Total(), "zl", l.vatPercent, v.gross, "zl");
}

}  // namespace

Listing BuildListing(std::uint8_t layout, const CallFilter& filter, int grouping) {
  DecodePulsePrices();
  Listing l;
  // Any flag other than LongLayout gives the short layout, so the two-way checks in Columns,
  // ListingTitle and CallCell always match.
  l.layout = layout == LongLayout ? LongLayout : ShortLayout;
  l.grouping = grouping;
  l.vatPercent = VatPercent;
  l.description = ExchangeDescriptionText();

  // One decoding pass; the grouping passes only pick from what passed.
  std::vector<DecodedCall> passed;
  passed.reserve(static_cast<std::size_t>(CallCount));
  for (int i = 0; i < CallCount; ++i) {
    DecodedCall c = DecodeCall(CallRecordOffset(i), l.layout);
    // The filter is asked without a grouping key; grouping is done below from the calls that
    // passed.
    if (filter.Passes(c, NotGrouping, NotGrouping)) passed.push_back(c);
  }

  // Any other grouping value, GroupNone included, lists the calls in buffer order with no rule
  // rows.
  const bool grouped = grouping == GroupBySubscriber || grouping == GroupByTrunk;
  const int keys = grouping == GroupBySubscriber ? kSubscriberKeys : kTrunkKeys;
  const auto keyOf = [grouping](const DecodedCall& c) {
    return grouping == GroupBySubscriber ? (c.subscriber & (kSubscriberKeys - 1)) : int{c.trunkIndex};
  };

  l.calls.reserve(passed.size());
  // One row per call, at most one rule and one empty row per key, and the closing empty row.
  l.rows.reserve(passed.size() + 2 * static_cast<std::size_t>(grouped ? keys : 0) + 1);
  const auto addCall = [&l](const DecodedCall& c) {
    // The row is pushed before the call, so calls.size() is the index the call is about to take.
    l.rows.push_back({ListingRow::Call, static_cast<int>(l.calls.size()), 0});
    l.calls.push_back(c);
    // Summed in hundredths, as DecodedCall::value holds it; Total() converts to złoty.
    l.totalValue += c.value;
  };

  if (!grouped) {
    for (const DecodedCall& c : passed) addCall(c);
  } else {
    // A stable bucketing: the calls of each key keep their buffer order, and
    // the keys come in ascending order, as one filter pass per key gives them.
    std::vector<int> start(static_cast<std::size_t>(keys) + 1, 0);
    // Counting step: start[k + 1] ends up holding the number of calls with key k.
    for (const DecodedCall& c : passed) ++start[static_cast<std::size_t>(keyOf(c)) + 1];
    // Prefix sums turn counts into start positions. Counts 2, 0, 3 for keys 0..2 give start 0, 2,
    // 2, 5, so key 2 occupies positions 2..4.
    for (int k = 0; k < keys; ++k)
      start[static_cast<std::size_t>(k) + 1] += start[static_cast<std::size_t>(k)];
    std::vector<int> order(passed.size());
    // One write cursor per key. Because passed is walked in buffer order, each key's calls keep
    // that order.
    std::vector<int> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < passed.size(); ++i)
      order[static_cast<std::size_t>(next[static_cast<std::size_t>(keyOf(passed[i]))]++)] =
          static_cast<int>(i);
    for (int k = 0; k < keys; ++k) {
      const int from = start[static_cast<std::size_t>(k)];
      const int to = start[static_cast<std::size_t>(k) + 1];
      // A key with no calls adds no rows, so the rows are never blank groups.
      if (from == to) continue;
      std::int64_t group = 0;
      for (int n = from; n < to; ++n) {
        const DecodedCall& c = passed[static_cast<std::size_t>(order[static_cast<std::size_t>(n)])];
        group += c.value;
        addCall(c);
      }
      // The rule row carries the group's sum, shown as a cost in column 9. An empty row separates
      // it from the next group.
      l.rows.push_back({ListingRow::Rule, -1, group});
      l.rows.push_back({ListingRow::Empty, -1, 0});
    }
  }
  l.rows.push_back({ListingRow::Empty, -1, 0});  // the grid always ends in an empty row
  // Equals calls.size(): the count of calls that passed the filter, in any grouping.
  l.listedCount = static_cast<int>(l.calls.size());
  return l;
}

Listing BuildListing() { return BuildListing(ExchangeVersionFlag, CallFilter(), CallSelection.grouping); }

// Columns outside the layout's range give an empty title, so column 9 has no title in the long
// layout.
QString ListingTitle(std::uint8_t layout, int column) {
  if (layout == LongLayout)
    return column >= 0 && column < 9
               ? QString::fromLatin1(kLongColumns[static_cast<std::size_t>(column)].title)
               : QString();
  return column >= 0 && column < 10
             ? QString::fromLatin1(kShortColumns[static_cast<std::size_t>(column)].title)
             : QString();
}

// Out-of-range columns report width 0.
int ListingColumnWidth(std::uint8_t layout, int column) {
  if (layout == LongLayout)
    return column >= 0 && column < 9 ? kLongColumns[static_cast<std::size_t>(column)].width : 0;
  return column >= 0 && column < 10 ? kShortColumns[static_cast<std::size_t>(column)].width : 0;
}

// Row 0 is the titles, and rows 1..rows.size() map to rows[row - 1]. Anything else, or a column
// outside 0..ListingCells-1, gives an empty string.
QString ListingCell(const Listing& l, int row, int column) {
  if (row == 0) return ListingTitle(l.layout, column);
  if (row < 1 || row > static_cast<int>(l.rows.size()) || column < 0 || column >= ListingCells)
    return QString();
  const ListingRow& r = l.rows[static_cast<std::size_t>(row - 1)];
  switch (r.kind) {
    case ListingRow::Call: return CallCell(l.calls[static_cast<std::size_t>(r.call)], column);
    case ListingRow::Rule:
      // In the long layout the grid shows only nine columns, so the group cost in column 9 appears
      // only in the printed and exported lines.
      if (column < 9) return QString::fromLatin1(kRuleCells[static_cast<std::size_t>(column)]);
      return CostText(ValueToCost(r.groupValue));
    case ListingRow::Empty: break;
  }
  return QString();
}

QString ExchangeDescriptionText() { return ImageDescription().leftJustified(63, QLatin1Char(' ')); }

QString PrintDateText(const QDateTime& when) {
  // The full year, also late in a century, as the listing's caption shows it.
  const QDate d = when.date();
  const QTime t = when.time();
  return QString::asprintf("Wydruk wykonano   %04d/%02d/%02d godz. %02d:%02d.%02d  ", d.year(), d.month(),
                           d.day(), t.hour(), t.minute(), t.second());
}

QStringList NoteLines(const QString& text) {
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QLatin1Char('\n'));
  // "a\nb\n" splits into "a", "b", "" and drops the last; "\n" splits into "", "" and keeps one
  // empty line.
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Both the count and the costs come from the listing's build-time values, with VAT applied to the
// hundredths total.
QStringList SummaryLines(const Listing& l) {
  const VatAmounts v = ApplyVatToValue(l.totalValue, l.vatPercent);
  return {QStringLiteral("Centrala KRT40      ZENKAR "),
          l.description,
          Repeat('-', 38),
          QString::asprintf("Ilosc rozmow:                 %05d", l.listedCount),
          QString::asprintf("Koszt rozmow:            %10.2f %s", l.Total(), "zl"),
          QString::asprintf("    Vat(%02d%%):            %10.2f %s", l.vatPercent, v.vat, "zl"),
          Repeat('=', 38),
          QString::asprintf("       RAZEM:            %10.2f %s", v.gross, "zl")};
}

// The same figures as CostLine without its leading blanks, for the status panel.
QString StatusLine(const Listing& l) {
  const VatAmounts v = ApplyVatToValue(l.totalValue, l.vatPercent);
  return QString::asprintf("Koszt rozmow:            %10.2f %s+VAT(%02d%%) = %10.2f %s   ", l.Total(), "zl",
                           l.vatPercent, v.gross, "zl");
}

namespace {

// One row's line from its cells: `pieces` alternates literal texts and cell
// numbers (as negative values -1 - n), written into one reserved string.
struct Piece {
  // Appended as Latin-1 when cell is negative; null and unused for a cell piece.
  const char* text;
  int cell;  // -1 for a literal
};

// Appends the pieces in order: literals as they stand and cells from ListingCell for the same row,
// so a row line follows the grid's cell texts.
template <std::size_t N>
QString RowLine(const Listing& l, int row, const std::array<Piece, N>& pieces) {
  QString s;
  s.reserve(96);
  for (const Piece& p : pieces) {
    if (p.cell < 0)
      s.append(QLatin1String(p.text));
    else
      s.append(ListingCell(l, row, p.cell));
  }
  return s;
}

}  // namespace

// The long table ends with pulses and cost side by side. The short table wraps pulses (cell 8) in
// angle brackets, and the caller appends the cost cell 9 after them.
QStringList PrintedRows(const Listing& l) {
  const bool isLong = l.layout == LongLayout;
  static constexpr std::array<Piece, 16> kLong{{{nullptr, 0},
                                                {" Lm", -1},
                                                {nullptr, 1},
                                                {" Ab", -1},
                                                {nullptr, 2},
                                                {" ", -1},
                                                {nullptr, 3},
                                                {" ", -1},
                                                {nullptr, 4},
                                                {"  nr-", -1},
                                                {nullptr, 5},
                                                {" ", -1},
                                                {nullptr, 6},
                                                {" ", -1},
                                                {nullptr, 7},
                                                {nullptr, 8}}};
  static constexpr std::array<Piece, 18> kShort{{{nullptr, 0},
                                                 {" Lm", -1},
                                                 {nullptr, 1},
                                                 {" Ab", -1},
                                                 {nullptr, 2},
                                                 {" ", -1},
                                                 {nullptr, 3},
                                                 {" ", -1},
                                                 {nullptr, 4},
                                                 {"  nr-", -1},
                                                 {nullptr, 5},
                                                 {" ", -1},
                                                 {nullptr, 6},
                                                 {" ", -1},
                                                 {nullptr, 7},
                                                 {" <", -1},
                                                 {nullptr, 8},
                                                 {">   ", -1}}};
  QStringList lines;
  lines.reserve(l.GridRows() + 2);
  // Dashes under the columns, then seven blanks before the group cost taken from cell 9.
  const QString rule = Repeat('-', isLong ? 56 : 62) + Blanks(7);
  // Covers every row after the titles, including the closing empty one.
  for (int row = 1; row < l.GridRows(); ++row) {
    const ListingRow::Kind kind = l.rows[static_cast<std::size_t>(row - 1)].kind;
    if (kind == ListingRow::Empty) {
      lines << QStringLiteral(" ");
    } else if (kind == ListingRow::Rule) {
      // ListingCell with column 9 returns the group's cost text for a rule row.
      lines << rule + ListingCell(l, row, 9);
    } else {
      // The long layout's cell 9 is empty on a call's row.
      lines << (isLong ? RowLine(l, row, kLong) : RowLine(l, row, kShort) + ListingCell(l, row, 9));
    }
  }
  // The closing rule is 80 characters in the long layout and 82 in the short one.
  lines << Repeat('=', isLong ? 80 : 82);
  // The printed caption keeps the Polish letter, while the text export writes "ROZMOW" without it.
  lines << CostLine(l, isLong ? 17 : 18, "KOSZT ROZMÓW:");
  return lines;
}

// Five header lines come first: a rule, the exchange name, the description, the print date and a
// rule. Both tables end in cell 9, which is empty on a long-layout call row.
QStringList TextExportRows(const Listing& l, const QDateTime& when) {
  const bool isLong = l.layout == LongLayout;
  static constexpr std::array<Piece, 19> kLong{{{nullptr, 0},
                                                {" Lm", -1},
                                                {nullptr, 1},
                                                {" Ab", -1},
                                                {nullptr, 2},
                                                {" ", -1},
                                                {nullptr, 3},
                                                {" ", -1},
                                                {nullptr, 4},
                                                {" nr-", -1},
                                                {nullptr, 5},
                                                {" ", -1},
                                                {nullptr, 6},
                                                {"  ", -1},
                                                {nullptr, 7},
                                                {"   ", -1},
                                                {nullptr, 8},
                                                {" ", -1},
                                                {nullptr, 9}}};
  static constexpr std::array<Piece, 19> kShort{{{nullptr, 0},
                                                 {" Lm", -1},
                                                 {nullptr, 1},
                                                 {" Ab", -1},
                                                 {nullptr, 2},
                                                 {" ", -1},
                                                 {nullptr, 3},
                                                 {" ", -1},
                                                 {nullptr, 4},
                                                 {" nr-", -1},
                                                 {nullptr, 5},
                                                 {" ", -1},
                                                 {nullptr, 6},
                                                 {" ", -1},
                                                 {nullptr, 7},
                                                 {" <", -1},
                                                 {nullptr, 8},
                                                 {">", -1},
                                                 {nullptr, 9}}};
  QStringList lines;
  // Eight lines beyond the grid rows: the five header lines, the closing rule and the cost line,
  // with room to spare.
  lines.reserve(l.GridRows() + 8);
  lines << Repeat('=', 83) << QStringLiteral("Centrala KRT40      ZENKAR ") << l.description
        << PrintDateText(when) << Repeat('=', 83);
  // The rule is the same width in both layouts, unlike the printout's.
  const QString rule = Repeat('-', 58) + Blanks(7);
  for (int row = 1; row < l.GridRows(); ++row) {
    const ListingRow::Kind kind = l.rows[static_cast<std::size_t>(row - 1)].kind;
    if (kind == ListingRow::Empty)
      lines << QStringLiteral(" ");
    else if (kind == ListingRow::Rule)
      lines << rule + ListingCell(l, row, 9);
    else
      lines << (isLong ? RowLine(l, row, kLong) : RowLine(l, row, kShort));
  }
  lines << Repeat('=', 83);
  // A fixed indent of 15 serves both layouts.
  lines << CostLine(l, 15, "KOSZT ROZMOW:");
  return lines;
}

// Each line is converted with ToCp1250 and ended with CR LF. A form feed is appended only when
// writing to a printer port, to eject the page.
QByteArray TextExportBytes(const QStringList& lines, bool toPort) {
  QByteArray out;
  qsizetype size = 1;
  // The reserve counts one byte per character, two for CR LF and one for the possible form feed.
  for (const QString& line : lines) size += line.size() + 2;
  out.reserve(size);
  for (const QString& line : lines) {
    out += ToCp1250(line);
    out += "\r\n";
  }
  if (toPort) out += '\f';
  return out;
}
