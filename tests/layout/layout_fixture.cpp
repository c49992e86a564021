#include "layout_fixture.h"

#include <fstream>
#include <sstream>

#include "support/runtime_fixture.h"

namespace layouttest {

void CLayoutTest::SetUp() {
  ASSERT_TRUE(testsupport::BindStandInRuntime());
  ASSERT_TRUE(Runtime.Load());
  Runtime.SetLibraryPath(VELMORA_FIXTURES_DIR);
  Session = std::make_unique<pbrt::host::CPbrtSession>(Runtime);
  ASSERT_NE(Session->Context(), nullptr);
  Context = std::make_unique<CConverterContext>(Session->Context());
}

void CLayoutTest::TearDown() {
  // Context is built from the session's context, so it is released first and never outlives that
  // session.
  Context.reset();
  Session.reset();
}

HWND CLayoutTest::LoadFixture(const std::string& fileName) {
  std::string error;
  PbObjectInstance dw = Session->CreateDataStoreFromFile(std::string(VELMORA_FIXTURES_DIR) + "/" + fileName, &error);
  EXPECT_NE(dw, nullptr) << fileName << ": " << error;
  // A compile failure only records a non-fatal failure, so callers get null and should assert on
  // it themselves.
  return dw == nullptr ? nullptr : Session->Handle(dw);
}

std::string CLayoutTest::ReadFixture(const std::string& fileName) {
  const std::string path = std::string(VELMORA_FIXTURES_DIR) + "/" + fileName;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << path;
  std::ostringstream text;
  // The file is copied whole in binary mode, keeping its \r\n endings. A missing file yields an
  // empty string after the recorded failure.
  text << file.rdbuf();
  return text.str();
}

HWND CLayoutTest::FromSource(const std::string& source) {
  std::string error;
  PbObjectInstance dw = Session->CreateDataStore(source, &error);
  EXPECT_NE(dw, nullptr) << error;
  return dw == nullptr ? nullptr : Session->Handle(dw);
}

void CLayoutTest::UseTestLocale() {
  Context->DecimalSeparator = ",";
  Context->NumberFormat = "0,00";
  Context->LongDateFormat = "dddd, d. mmmm yyyy";
  Context->ShortDateFormat = "dd.mm.yyyy";
  Context->TimeFormat = "hh:mm:ss";
  Context->CurrencyFormat = "#.##0,00 \"EUR\"";
}

std::string SmallSource(const std::string& globals, int rows, const std::string& extra) {
  std::string data;
  // For example, rows = 2 gives "1,\r\n2,\r\n".
  for (int row = 1; row <= rows; ++row) data += std::to_string(row) + ",\r\n";
  std::string source =
      "$PBExportHeader$small.srd\r\nrelease 9;\r\n"
      "datawindow(units=0 timer_interval=0 color=1073741824 " +
      globals +
      " )\r\n"
      "header(height=80 color=\"536870912\" )\r\n"
      "summary(height=0 color=\"536870912\" )\r\n"
      "footer(height=0 color=\"536870912\" )\r\n"
      "detail(height=72 color=\"536870912\" )\r\n"
      "table(column=(type=long updatewhereclause=yes name=id dbname=\"id\" )\r\n )\r\n";
  // With zero or negative rows the data block is left out entirely.
  if (rows > 0) source += "data(" + data + ")\r\n";
  source += extra +
            "column(band=detail id=1 alignment=\"1\" tabsequence=32766 border=\"0\" color=\"33554432\" x=\"9\" y=\"4\" "
            "height=\"64\" width=\"329\" format=\"[general]\" name=id visible=\"1\" edit.limit=0 edit.case=any "
            "font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" "
            "background.color=\"536870912\" )\r\n";
  return source;
}

}  // namespace layouttest
