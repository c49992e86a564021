// --data values checked against their columns' types before the import: a
// value is refused exactly where the runtime stand-in's import refuses it,
// and the refusal names the line, the column and what the value is not.
#include "data_value_check.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dwengine/dw_data_window.h"

namespace {

using pbrt::dwsyntax::CDwColumnType;

std::vector<CDataColumn> Columns(const std::vector<std::pair<const char*, const char*>>& namesAndTypes) {
  std::vector<CDataColumn> columns;
  for (const auto& [name, type] : namesAndTypes) columns.push_back({name, CDwColumnType::Parse(type)});
  return columns;
}

// Whether the stand-in's import takes the text into a DataWindow of these columns.
bool ImportTakes(const std::vector<CDataColumn>& columns, const std::string& text) {
  pbrt::dwsyntax::CDwModel model;
  for (const CDataColumn& column : columns) {
    pbrt::dwsyntax::CDwTableColumn tableColumn;
    tableColumn.Name = column.Name;
    tableColumn.Type = column.Type;
    model.Table.Columns.push_back(tableColumn);
  }
  pbrt::dwengine::CDwDataWindow dataWindow(std::move(model));
  std::string ignored;
  return dataWindow.ImportText(text, ignored) >= 0;
}

TEST(DataValueCheckTest, AValueIsRefusedWhereTheImportRefusesIt) {
  const struct {
    const char* Type;
    const char* Value;
    const char* Refusal;  // after "line 1, column amount: "; null: taken
  } cases[] = {
      {"long", "2147483647", nullptr},
      {"long", "-2147483648", nullptr},
      {"long", " +12 ", nullptr},  // blanks around a number are read past
      {"long", "2147483648", "2147483648 is not a long"},
      {"long", "-2147483649", "-2147483649 is not a long"},
      {"long", "12a", "12a is not a long"},
      {"long", "12.5", "12.5 is not a long"},
      {"long", "null", "null is not a long"},  // only an empty value is null
      {"long", "  ", "\"  \" is not a long"},
      {"ulong", "0", nullptr},
      {"ulong", "4294967295", nullptr},
      {"ulong", "-847", "-847 is not an unsigned long"},
      {"ulong", "4294967296", "4294967296 is not an unsigned long"},
      {"number", "-.5e-3", nullptr},
      {"number", "1e400", nullptr},  // no refusal for what only overflows a double
      {"number", "1e", "1e is not a number"},
      {"number", "1,5", "1,5 is not a number"},
      {"real", "3.4e38", nullptr},
      {"real", "NaN", "NaN is not a real"},
      // The import keeps a decimal's digits as written, however many more
      // than its column's places.
      {"decimal(2)", "-12345678901234567890.123456", nullptr},
      {"decimal(2)", "1e3", "1e3 is not a decimal"},
      {"decimal(2)", "1,50", "1,50 is not a decimal"},
      {"date", "2024-02-29", nullptr},
      {"date", "2024/05/01", nullptr},
      {"date", "31/02/2024", "31/02/2024 is not a date (yyyy-mm-dd)"},
      {"date", "2023-02-29", "2023-02-29 is not a date (yyyy-mm-dd)"},
      {"date", "2024-5-1", "2024-5-1 is not a date (yyyy-mm-dd)"},
      {"time", "23:59:59.999999", nullptr},
      {"time", "9:05", nullptr},
      {"time", "24:00", "24:00 is not a time (hh:mm:ss)"},
      {"time", "12.30", "12.30 is not a time (hh:mm:ss)"},
      {"datetime", "2024-05-01 23:59:59", nullptr},
      {"datetime", "2024-05-01", nullptr},
      {"datetime", "2024-05-01T08:00", nullptr},
      {"datetime", "2024-05-01 25:00", "2024-05-01 25:00 is not a datetime (yyyy-mm-dd hh:mm:ss)"},
      {"timestamp", "May 1st", "May 1st is not a timestamp (yyyy-mm-dd hh:mm:ss)"},
      {"char(5)", "longer than its five", nullptr},  // text is never cut, nor refused
      {"char(5)", "null", nullptr},
  };
  for (const auto& c : cases) {
    const std::vector<CDataColumn> columns = Columns({{"amount", c.Type}});
    const std::string text = std::string(c.Value) + "\r\n";
    std::string error;
    const bool taken = CheckRowValues(text, columns, error);
    EXPECT_EQ(taken, ImportTakes(columns, text)) << c.Type << " " << c.Value << ": the import does otherwise";
    if (c.Refusal == nullptr) {
      EXPECT_TRUE(taken) << c.Type << " " << c.Value << ": " << error;
    } else {
      EXPECT_FALSE(taken) << c.Type << " " << c.Value;
      EXPECT_EQ(error, std::string("line 1, column amount: ") + c.Refusal);
    }
  }
}

TEST(DataValueCheckTest, TheFirstBadValueIsNamedByItsLineAndColumn) {
  const std::vector<CDataColumn> grid =
      Columns({{"shipment_no", "long"}, {"destination", "char(30)"}, {"shipped", "date"}, {"weight", "decimal(1)"}});
  const struct {
    const char* What;
    std::vector<CDataColumn> Columns;
    const char* Text;
    const char* Refusal;  // null: taken
  } cases[] = {
      {"good rows, LF or CR LF", grid, "1\tOslo\t2024-05-01\t100.5\r\n2\tBergen\t2024-05-02\t7\n", nullptr},
      {"empty values are nulls", grid, "\t\t\t\r\n3\t\t\t\r\n", nullptr},
      {"the empty line after the last line end is no row", grid, "1\tOslo\t2024-05-01\t1\r\n\r\n", nullptr},
      {"a bad value on line 3, another on line 4", grid,
       "1\tOslo\t2024-05-01\t1\r\n2\tBergen\t2024-05-02\t2\r\n3\tTromso\t2024-05-03\t1,5\r\n4x\tBodo\t\t\r\n",
       "line 3, column weight: 1,5 is not a decimal"},
      {"the first of two bad values on a line", grid, "1\tOslo\t2024-13-01\tlight\n",
       "line 1, column shipped: 2024-13-01 is not a date (yyyy-mm-dd)"},
      {"a value on a line without its end", grid, "1\tOslo\t2024-05-01\t1\n-\tBergen\t2024-05-02\t2",
       "line 2, column shipment_no: - is not a long"},
      {"a column without a name", Columns({{"id", "long"}, {"", "ulong"}}), "1\t2\n2\t-847\n",
       "line 2, column 2: -847 is not an unsigned long"},
  };
  for (const auto& c : cases) {
    std::string error;
    const bool taken = CheckRowValues(c.Text, c.Columns, error);
    EXPECT_EQ(taken, ImportTakes(c.Columns, c.Text)) << c.What << ": the import does otherwise";
    if (c.Refusal == nullptr) {
      EXPECT_TRUE(taken) << c.What << ": " << error;
    } else {
      EXPECT_FALSE(taken) << c.What;
      EXPECT_EQ(error, c.Refusal) << c.What;
    }
  }
}

}  // namespace
