// dwFind on a 5,000-row store by an equality on many columns, the shape of
// the library's cell-format cache lookups: a new filter text for every
// search, differing only in its numbers. Prints microseconds per search.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "expr/dw_find.h"

namespace {

// Only xlFont (key[0]) differs between rows; every other column holds one of the small values 0 to
// 6 that KeyOf gives.
constexpr int kColumns = 14;
constexpr long kRows = 5000;
const char* const kNames[kColumns] = {"xlFont",         "xlNumFormat",      "AlignH",          "AlignV",
                                      "Wrap",           "BkColor",          "BorderLeft",      "BorderRight",
                                      "BorderTop",      "BorderBottom",     "BorderLeftColor", "BorderRightColor",
                                      "BorderTopColor", "BorderBottomColor"};

// Numbers by column, as the engine keeps a store of number columns.
class CNumberStore : public pbrt::expr::IDwRowSource {
 public:
  // One inner vector per column is created up front, so Values[0] exists even before any row is
  // added and RowCount can read it on an empty store.
  CNumberStore() : Values(kColumns) {}
  void AddRow(const std::uint32_t* row) {
    for (int c = 0; c < kColumns; ++c) Values[c].push_back(row[c]);
  }
  long RowCount() const override { return static_cast<long>(Values[0].size()); }
  int ColumnCount() const override { return kColumns; }
  // Matches a name to kNames ignoring ASCII case, since OR-ing 0x20 turns 'A' (0x41) into 'a'
  // (0x61). Returns a 1-based column, or 0 when no name matches.
  int FindColumn(std::string_view name) const override {
    for (int c = 0; c < kColumns; ++c) {
      std::string_view n = kNames[c];
      if (n.size() != name.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < n.size() && same; ++i) same = (n[i] | 0x20) == (name[i] | 0x20);
      if (same) return c + 1;
    }
    return 0;
  }
  // Rows and columns are 1-based. A value outside the store returns false and leaves out
  // untouched.
  bool GetItem(long row, int column, pbrt::expr::CDwValue& out) const override {
    if (row < 1 || row > RowCount() || column < 1 || column > kColumns) return false;
    out.SetNumber(Values[column - 1][row - 1]);
    return true;
  }
  // With skipping off, returns false so that DwFind has no skip step to use. With it on, scans
  // from `from` toward `to` in either direction, both ends included, and sets row to the first
  // equal value or to 0. It returns true in both cases. It does not bound-check column, from or
  // to.
  bool SkipUnequalNumbers(int column, double value, long from, long to, long& row) const override {
    if (!Skipping) return false;
    const std::vector<double>& v = Values[column - 1];
    long step = from <= to ? 1 : -1;
    for (long r = from;; r += step) {
      if (v[r - 1] == value) {
        row = r;
        return true;
      }
      // The test comes after the compare, so `to` itself is checked and from == to scans exactly
      // one row.
      if (r == to) break;
    }
    row = 0;
    return true;
  }
  void SetSkipping(bool on) { Skipping = on; }

 private:
  std::vector<std::vector<double>> Values;
  bool Skipping = false;
};

// The key of row r: distinct addresses in the upper half of the unsigned range.
void KeyOf(long r, std::uint32_t* key) {
  // The row number times 64 keeps every address even and distinct. For r = 1 the address is
  // 3221225536, and r = 5000 still fits in 32 bits. The value converts to double without loss.
  key[0] = 0xC0000000u + static_cast<std::uint32_t>(r) * 64u;
  for (int c = 1; c < kColumns; ++c) key[c] = static_cast<std::uint32_t>((r * (c + 3)) % 7);
}

// For row 1 this gives "xlFont=3221225536 and xlNumFormat=4 and ...", with all 14 columns joined
// by " and ".
std::string FilterOf(const std::uint32_t* key) {
  std::string text;
  for (int c = 0; c < kColumns; ++c) {
    if (c) text += " and ";
    text += kNames[c];
    text += '=';
    text += std::to_string(key[c]);
  }
  return text;
}

double Microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

}  // namespace

int main() {
  CNumberStore store;
  std::uint32_t key[kColumns];
  for (long r = 1; r <= kRows; ++r) {
    KeyOf(r, key);
    store.AddRow(key);
  }
  pbrt::expr::CDwFunctionRegistry functions;
  pbrt::expr::RegisterDwCoreFunctions(functions);
  pbrt::expr::CDwExpressionCache cache(functions);

  // Targets spread over the store, a tenth of them misses (searched to the end).
  constexpr int kSearches = 20000;
  std::vector<std::string> filters;
  std::vector<long> expected;
  for (int i = 0; i < kSearches; ++i) {
    // 7919 spreads the targets across the rows. For i = 1 the target is 7919 % 5000 + 1 = 2920.
    long target = (static_cast<long>(i) * 7919) % kRows + 1;
    KeyOf(target, key);
    // i = 0 is a miss, so the first search scans all 5000 rows.
    bool miss = i % 10 == 0;
    if (miss) key[0] += 1;  // no row has an odd address
    filters.push_back(FilterOf(key));
    expected.push_back(miss ? 0 : target);
  }

  auto start = std::chrono::steady_clock::now();
  for (const std::string& f : filters) {
    pbrt::expr::CDwExpression e;
    // A text that fails to compile ends the run with exit code 1 before any search is timed.
    if (!cache.Compile(f, e, nullptr)) return 1;
  }
  double compileUs = Microseconds(std::chrono::steady_clock::now() - start) / kSearches;

  std::printf("dwFind, %ld rows, equality on %d columns, %d searches with new texts\n", kRows, kColumns, kSearches);
  std::printf("  compile (lex + cached program):        %8.3f us per text\n", compileUs);
  // Both passes run the same filters and expected rows, so only the store's skip step changes
  // between them.
  for (bool skipping : {false, true}) {
    store.SetSkipping(skipping);
    long rowsScanned = 0;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSearches; ++i) {
      long row = pbrt::expr::DwFind(cache, store, filters[i], 1, kRows);
      if (row != expected[i]) {
        std::printf("wrong answer for search %d: %ld, expected %ld\n", i, row, expected[i]);
        return 1;
      }
      // Counts rows 1 through the hit, or all kRows rows on a miss. A hit at 2920 adds 2920.
      rowsScanned += row ? row : kRows;
    }
    double findUs = Microseconds(std::chrono::steady_clock::now() - start) / kSearches;
    std::printf("  search, %s: %8.3f us per search (%.0f rows reached per search)\n",
                skipping ? "source skips by key column" : "every row evaluated     ", findUs,
                static_cast<double>(rowsScanned) / kSearches);
  }
  return 0;
}
