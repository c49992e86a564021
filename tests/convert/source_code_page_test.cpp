// The code page a conversion runs under: the sources' most frequent script
// font in each encoding an export comes in, ties, fonts that name no script,
// and sources that ask for different code pages.
#include "source_code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An export's text as UTF-16LE with its mark (ASCII and the few characters
// the cases need, given as code units).
std::string Utf16(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string Text(const std::string& face, int charset) {
  return "text(band=header alignment=\"2\" text=\"x\" font.face=\"" + face + "\" font.height=\"-9\" font.charset=\"" +
         std::to_string(charset) + "\" )\r\n";
}

TEST(SourceCodePageTest, TheMostFrequentScriptFontDecides) {
  const struct {
    const char* What;
    std::string Source;
    unsigned Expected;
  } cases[] = {
      {"no fonts", "release 8;\r\ndatawindow(units=0 )\r\n", 1252},
      {"Western fonts only", Text("Arial", 0) + Text("Tahoma", 0), 1252},
      {"default, symbol, OEM and unknown sets name no script",
       Text("Arial", 1) + Text("Wingdings", 2) + Text("Terminal", 255) + Text("Odd", 99), 1252},
      {"Western labels around Japanese data", Text("Arial", 0) + Text("Arial", 0) + Text("MS Gothic", 128), 932},
      {"Korean outnumbers Japanese", Text("Gulim", 129) + Text("MS Gothic", 128) + Text("Batang", 129), 949},
      {"a tie goes to the font named first", Text("MingLiU", 136) + Text("SimSun", 134), 950},
      {"Cyrillic", Text("Arial", 204), 1251},
      {"Central European", Text("Arial", 238), 1250},
      {"Thai", Text("Tahoma", 222), 874},
      {"Greek", Text("a", 161), 1253},
      {"Turkish", Text("a", 162), 1254},
      {"Vietnamese", Text("a", 163), 1258},
      {"Hebrew", Text("a", 177), 1255},
      {"Arabic", Text("a", 178), 1256},
      {"Baltic", Text("a", 186), 1257},
      {"blanks around '=', no quotes, upper case",
       "column(font.face=\"x\" FONT.CHARSET = 128 )\r\ncolumn(font.charset =\"134\")\r\ncolumn(font.charset= '128')",
       932},
      {"graph fonts count as the graph's", "graph(title.font.charset=\"129\" series.font.charset=\"129\")", 949},
      {"a name without a number is no font", "text(text=\"font.charset\" font.charset=\"\" )", 1252},
  };
  for (const auto& c : cases) EXPECT_EQ(SourceCodePage(c.Source), c.Expected) << c.What;
}

TEST(SourceCodePageTest, EveryEncodingOfAnExportIsRead) {
  // "ＭＳ Ｐゴシック" around the attribute in UTF-16LE, in UTF-8 with its mark,
  // and Shift-JIS bytes whose trail bytes are ASCII letters.
  const std::u16string face = u"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF";
  EXPECT_EQ(SourceCodePage(Utf16(u"text(font.face=\"" + face + u"\" font.charset=\"128\" )")), 932u);
  EXPECT_EQ(SourceCodePage("\xEF\xBB\xBFtext(font.face=\"\xEF\xBC\xAD\xEF\xBC\xB3\" font.charset=\"128\" )"), 932u);
  EXPECT_EQ(SourceCodePage("HA$PBExportHeader$x.srd\r\ntext(text=\"\x83\x66\x81\x5B\x83\x5E\" font.charset=\"128\")"),
            932u);
  // Big5 text whose trail bytes are '~' and '\\' before the attribute.
  EXPECT_EQ(SourceCodePage("text(text=\"\xA5\x5C\xA2\x7E\" font.charset=\"136\" )"), 950u);
  // A UTF-16 code unit whose low byte is ASCII is not that character.
  EXPECT_EQ(SourceCodePage(Utf16(u"text(font.charset=\"\x0131\x0132\x0138\" )")), 1252u);
  // A cut UTF-16 file ends where its last whole code unit does.
  EXPECT_EQ(SourceCodePage(Utf16(u"font.charset=\"129\"") + "\x20"), 949u);
}

TEST(SourceCodePageTest, OneCodePagePerConversion) {
  unsigned codePage = 0;
  std::string error;
  EXPECT_TRUE(ChooseConversionCodePage(0, {{"a.srd", 932}, {"b.srd", 932}}, codePage, error));
  EXPECT_EQ(codePage, 932u);
  EXPECT_TRUE(ChooseConversionCodePage(0, {}, codePage, error));
  EXPECT_EQ(codePage, 1252u);
  // --codepage wins over any mix.
  EXPECT_TRUE(ChooseConversionCodePage(949, {{"a.srd", 932}, {"b.srd", 1252}}, codePage, error));
  EXPECT_EQ(codePage, 949u);

  // A Japanese and a Western source: refused, naming both and the option.
  EXPECT_FALSE(ChooseConversionCodePage(0, {{"jp.srd", 932}, {"en.srd", 1252}}, codePage, error));
  for (const char* part : {"jp.srd: 932", "en.srd: 1252", "--codepage"}) {
    EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

}  // namespace
