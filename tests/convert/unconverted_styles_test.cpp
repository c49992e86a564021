// Which DataWindow styles the converter tells as left out of the workbook.
#include "unconverted_styles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UnconvertedStylesTest, TheStylesTheLibraryLeavesOutAreNamed) {
  const struct {
    const char* Processing;
    const char* Name;
  } cases[] = {
      {"2", "a label DataWindow (DataWindow.Processing 2)"},
      {"6", "an OLE DataWindow (DataWindow.Processing 6)"},
      {"7", "a rich-text DataWindow (DataWindow.Processing 7)"},
      {"10", "a DataWindow of an unknown style (DataWindow.Processing 10)"},
      // Read as the library reads the number.
      {" +2", "a label DataWindow (DataWindow.Processing 2)"},
      {"7x", "a rich-text DataWindow (DataWindow.Processing 7)"},
      // Laid out: free form and the rest, grid, crosstab, composite, graph,
      // tree views; an answer without digits reads as 0.
      {"0", ""},
      {"1", ""},
      {"3", ""},
      {"4", ""},
      {"5", ""},
      {"8", ""},
      {"9", ""},
      {"-2", ""},
      {"!", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UnconvertedStyleName(c.Processing), c.Name) << '"' << c.Processing << '"';
}

}  // namespace
