#pragma once
// The content of one call listing: the records that pass the selection,
// decoded once, in the order of the chosen grouping, with the rule and empty
// rows between groups, the group and grand totals, and every line the listing
// prints or writes as text. Free of widgets: the listing window shows it
// through a model and hands its lines to the print object or a text file.

#include "callrecord.h"
#include "callselection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

enum ListingGrouping : int { GroupNone = 0, GroupBySubscriber = 1, GroupByTrunk = 2 };

inline constexpr int ListingCells = 10;  // cells every row keeps, in both layouts

struct ListingRow {
  enum Kind : std::uint8_t { Call, Rule, Empty };
  Kind kind = Empty;
  int call = -1;                // Call: index into Listing::calls
  std::int64_t groupValue = 0;  // Rule: the group's total in hundredths
};

struct Listing {
  std::uint8_t layout = LongLayout;  // ListingLayoutFlag of the build
  int grouping = GroupNone;
  std::vector<DecodedCall> calls;  // the listed calls, in row order
  std::vector<ListingRow> rows;    // grid rows 1.. (row 0 holds the titles); ends in an empty row
  int listedCount = 0;
  std::int64_t totalValue = 0;  // hundredths of "zl"
  // The VAT rate and the exchange's description (ExchangeDescriptionText) as
  // they stood at the build: whatever the listing shows, prints or writes
  // uses these, not the program's values of the moment.
  int vatPercent = 0;
  QString description;

  double Total() const { return ValueToCost(totalValue); }
  // Rows of the grid including the titles.
  int GridRows() const { return static_cast<int>(rows.size()) + 1; }
  // Columns shown: 9 in the long layout, 10 in the short one.
  int Columns() const { return layout == LongLayout ? 9 : 10; }
};

// Builds a listing of the records in the image under the layout flag, the
// filter and the grouping: one decoding pass, then a stable bucketing by
// directory number (every number 0..1023, so no call is lost) or by trunk
// line. Prices are decoded from the image first, as the listing's own; the
// VAT rate and the description are taken as they stand.
Listing BuildListing(std::uint8_t layout, const CallFilter& filter, int grouping);
// With ExchangeVersionFlag, CallSelection and NumbersList as they stand.
Listing BuildListing();

// Row 0: the column titles; other rows their ten cells (empty where a row
// has nothing).
QString ListingTitle(std::uint8_t layout, int column);
int ListingColumnWidth(std::uint8_t layout, int column);
QString ListingCell(const Listing& l, int row, int column);

// The exchange's description up to its NUL (ImageDescription), filled with
// blanks to 63 characters so that the lines it heads keep their width.
QString ExchangeDescriptionText();
// "Wydruk wykonano   2024/03/07 godz. 09:05.02  "
QString PrintDateText(const QDateTime& when);

// The lines of a text typed by the user, as printed and written: a line
// break ends the line before it, so a final one adds no empty line after it
// (a text that is only a line break is one empty line); an empty text has
// no lines.
QStringList NoteLines(const QString& text);

// The summary ("Podsumowanie"), one string per line.
QStringList SummaryLines(const Listing& l);
// "Koszt rozmow: ... +VAT(22%) = ..." of the status panel.
QString StatusLine(const Listing& l);

// Lines of the printout through the print object: the grid rows from 1 on,
// the closing rule and the cost line.
QStringList PrintedRows(const Listing& l);
// Lines of the plain-text output of the details: header, rows, rule, cost.
QStringList TextExportRows(const Listing& l, const QDateTime& when);
// The bytes written: each line in Windows-1250 ending in CR LF, and to a
// printer port only a form feed at the end.
QByteArray TextExportBytes(const QStringList& lines, bool toPort);
