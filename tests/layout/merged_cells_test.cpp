// Every fixture and example written through the layout: no value lands in a
// cell that a merged range covers (each cell of the range but its first),
// where a reader would never see it. The layout fills the other cells of an
// object's own range in its look, as empty texts or zeros; any other value
// there is another object's, hidden under the merge. What the sheet is
// told is checked, before the kit keeps only the formats of covered cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context/converter_context.h"
#include "export/progress_state.h"
#include "kit/libxl.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"
#include "recording_sheet.h"
#include "support/folder_files.h"

namespace {

using layouttest::CLayoutTest;
using layouttest::CRecordingSheet;
using layouttest::CSheetCall;

std::string CellName(int row, int column) {
  std::string letters;
  for (int n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters + std::to_string(row + 1);
}

bool IsValueWrite(const CSheetCall& call) {
  return (call.Operation == "WriteText" || call.Operation == "WriteWideText" || call.Operation == "WriteNumber") &&
         !call.Text.empty() && call.Text != "0";
}

class MergedCellsTest : public CLayoutTest {
 protected:
  // The source laid out and written through a recording sheet: each value
  // written into a cell that one of the sheet's merges covers, as
  // "<cell> under <range>: <value>". Sources whose style is not laid out
  // give nothing, and so do those whose text this process's code page
  // cannot hold (the end-to-end check converts each in its own).
  std::vector<std::string> ValuesUnderMerges(const std::string& path) {
    std::string error;
    PbObjectInstance dw = Session->CreateDataStoreFromFile(path, &error);
    if (dw == nullptr) return {};
    ++Written;
    // A context per book, as each conversion has: its caches hold the kit
    // objects of the one book they were filled for, and a destroyed book's
    // fonts and formats must not reach the next.
    CConverterContext context(Session->Context());
    CProgressState progress;
    CDwLayout layout(&context);
    if (layout.Prepare(nullptr, Session->Handle(dw), &progress) != 1) return {};
    libxl::IBookT<char>* book = xlCreateXMLBook();
    std::vector<CSheetCall> values, merges;
    CRecordingSheet sheet(book->AppendSheet("Sheet", nullptr), [&](const CSheetCall& call) {
      if (IsValueWrite(call)) values.push_back(call);
      if (call.Operation == "MergeCells") merges.push_back(call);
    });
    EXPECT_GE(layout.WriteSheet(book, &sheet, 0), 0) << path;
    book->Destroy();
    std::vector<std::string> hidden;
    for (const CSheetCall& merge : merges) {
      for (const CSheetCall& value : values) {
        const bool inside = value.Row >= merge.Row && value.Row <= merge.RowLast && value.Column >= merge.Column &&
                            value.Column <= merge.ColumnLast;
        if (inside && (value.Row != merge.Row || value.Column != merge.Column)) {
          hidden.push_back(CellName(value.Row, value.Column) + " under " + CellName(merge.Row, merge.Column) + ":" +
                           CellName(merge.RowLast, merge.ColumnLast) + ": " + value.Text);
        }
      }
    }
    return hidden;
  }

  void ExpectNoneHidden(const std::string& folder) {
    std::vector<std::string> sources;
    for (const std::string& name : FilesIn(folder + "/")) {
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".srd") == 0) sources.push_back(folder + "/" + name);
    }
    EXPECT_FALSE(sources.empty()) << folder;
    for (const std::string& source : sources) {
      SCOPED_TRACE(source);
      EXPECT_EQ(ValuesUnderMerges(source), std::vector<std::string>());
    }
  }

  int Written = 0;
};

TEST_F(MergedCellsTest, NoFixtureHidesAValueUnderAMerge) {
  for (const char* folder : {"", "/wild", "/working_stores"})
    ExpectNoneHidden(VELMORA_FIXTURES_DIR + std::string(folder));
  // The Western ones at least: most of the corpus.
  EXPECT_GE(Written, 40);
}

TEST_F(MergedCellsTest, NoExampleHidesAValueUnderAMerge) {
  ExpectNoneHidden(VELMORA_EXAMPLES_DIR);
  EXPECT_GE(Written, 8);
}

}  // namespace
