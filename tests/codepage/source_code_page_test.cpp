// The code page a conversion runs under: the sources' most frequent script
// font in each encoding an export comes in, ties, fonts that name no script;
// where none does, the code page that holds a Unicode export's characters;
// sources that ask for different code pages; names that become text of the
// conversion, which have their say where the sources leave the choice open;
// and the warning for characters the conversion's code page lacks.
#include "codepage/source_code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page_characters.h"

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

// An export's text as UTF-8 with its mark.
std::string Utf8(const std::u16string& text) {
  std::string bytes = "\xEF\xBB\xBF";
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

// A free form as the painter exports it on a Western setup: its fonts name
// no script (charset 0), and the label and the data value hold the text.
std::u16string PainterExport(const std::u16string& label, const std::u16string& value,
                             const std::u16string& comment = u"") {
  return u"$PBExportHeader$d_card.srd\r\n$PBExportComments$" + comment +
         u"\r\nrelease 9;\r\ndatawindow(units=0 processing=0 )\r\n"
         u"table(column=(type=char(40) name=item dbname=\"item\" ) )\r\ndata(\"" +
         value + u"\",)\r\ntext(band=header text=\"" + label +
         u"\" font.face=\"Arial\" font.height=\"-9\" font.charset=\"0\" )\r\n"
         u"column(band=detail id=1 font.face=\"Arial\" font.height=\"-9\" )\r\n";
}

CSourceNeed Need(const std::string& path, const std::string& bytes) { return ReadSourceNeed(path, bytes); }

// A source whose fonts name the script of `codePage`.
CSourceNeed Fonts(const std::string& path, unsigned codePage) {
  return CSourceNeed{path, codePage, ESourceNeedBasis::Fonts, {}};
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
  // A UTF-16 code unit whose low byte is ASCII is not that character: "бв"
  // and "и" end in the bytes of "1", "2" and "8", and are Cyrillic.
  EXPECT_EQ(SourceCodePage(Utf16(u"text(font.charset=\"\x0431\x0432\x0438\" )")), 1251u);
  // A cut UTF-16 file ends where its last whole code unit does.
  EXPECT_EQ(SourceCodePage(Utf16(u"font.charset=\"129\"") + "\x20"), 949u);
}

TEST(SourceCodePageTest, OneCodePagePerConversion) {
  unsigned codePage = 0;
  std::string error;
  EXPECT_TRUE(ChooseConversionCodePage(0, {Fonts("a.srd", 932), Fonts("b.srd", 932)}, codePage, error));
  EXPECT_EQ(codePage, 932u);
  EXPECT_TRUE(ChooseConversionCodePage(0, {}, codePage, error));
  EXPECT_EQ(codePage, 1252u);
  // --codepage wins over any mix.
  EXPECT_TRUE(ChooseConversionCodePage(949, {Fonts("a.srd", 932), Fonts("b.srd", 1252)}, codePage, error));
  EXPECT_EQ(codePage, 949u);

  // A Japanese and a Western source: refused, naming both and the option.
  EXPECT_FALSE(ChooseConversionCodePage(0, {Fonts("jp.srd", 932), Fonts("en.srd", 1252)}, codePage, error));
  for (const char* part : {"jp.srd: 932", "en.srd: 1252", "--codepage"}) {
    EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

TEST(SourceCodePageTest, TheCharactersDecideWhereNoFontNamesAScript) {
  const struct {
    const char* What;
    std::u16string Label;
    std::u16string Value;
    unsigned Expected;
  } cases[] = {
      {"kana and kanji", u"商品説明", u"オブジェクト:", 932},
      {"half-width katakana alone", u"ｼｮｳﾋﾝ", u"ｺｰﾄﾞ", 932},
      {"hangul", u"고객 카드", u"김민준", 949},
      {"hangul with hanja", u"顧客 고객", u"서울", 949},
      {"Han only GB2312 has (simplified)", u"说明书", u"广州", 936},
      {"Han both have (traditional, which 936 holds as well)", u"業務報表", u"台北", 936},
      {"Han with a mark only Big5 has", u"陳‧大年", u"門市", 950},
      {"Han only 932 holds", u"\xFA10本", u"店", 932},
      {"Cyrillic", u"Привет", u"Москва", 1251},
      {"Greek", u"Ελληνικά", u"Αθήνα", 1253},
      {"Central European", u"Łódź", u"Kraków", 1250},
      {"Turkish", u"Ağrı", u"İzmir", 1254},
      {"Hebrew", u"שלום", u"חיפה", 1255},
      {"Arabic", u"مرحبا", u"جدة", 1256},
      {"Baltic", u"Rīga", u"Kaunas", 1257},
      {"Vietnamese", u"Cư xá", u"Đô thành", 1258},
      {"Thai", u"สวัสดี", u"เชียงใหม่", 874},
      {"Western", u"Müller & Söhne", u"5 € — ½", 1252},
      {"ASCII alone", u"Customer", u"Acme", 1252},
  };
  for (const auto& c : cases) {
    const std::u16string source = PainterExport(c.Label, c.Value);
    EXPECT_EQ(SourceCodePage(Utf8(source)), c.Expected) << c.What << " (UTF-8)";
    EXPECT_EQ(SourceCodePage(Utf16(source)), c.Expected) << c.What << " (UTF-16)";
  }
}

TEST(SourceCodePageTest, WhatTheCharactersAreTakenFrom) {
  // The export header lines are no text the DataWindow shows.
  EXPECT_EQ(SourceCodePage(Utf8(PainterExport(u"Customer", u"Acme", u"顧客カード（日本向け）"))), 1252u);
  const std::u16string named = u"$PBExportHeader$商品カード.srd\r\n" + PainterExport(u"Item", u"Box").substr(28);
  EXPECT_EQ(SourceCodePage(Utf16(named)), 1252u);
  // A comment line does not outvote what the DataWindow shows.
  EXPECT_EQ(SourceCodePage(Utf16(PainterExport(u"商品ID:", u"ボールペン", u"고객용"))), 932u);
  // Face names are characters the conversion must hold too.
  EXPECT_EQ(SourceCodePage(Utf16(u"text(text=\"Name\" font.face=\"宋体\" font.charset=\"0\" )")), 936u);
  // A font that names a script decides over the characters.
  std::u16string cyrillicFont = PainterExport(u"商品説明", u"オブジェクト");
  cyrillicFont.replace(cyrillicFont.find(u"charset=\"0\""), 11, u"charset=\"204\"");
  EXPECT_EQ(SourceCodePage(Utf8(cyrillicFont)), 1251u);
  // No code page holds half-width katakana and hangul together: the one
  // that holds the most occurrences.
  bool holdsAll = true;
  const CSourceNeed both = Need("both.srd", Utf8(PainterExport(u"ｼｮｳﾋﾝ ｺｰﾄﾞ", u"고객")));
  EXPECT_EQ(both.CodePage, 932u);
  EXPECT_EQ(platform::CodePageForCharacters(both.Characters, &holdsAll), 932u);
  EXPECT_FALSE(holdsAll);
}

TEST(SourceCodePageTest, AnsiTextSaysNothingOfItsCharacters) {
  const struct {
    const char* What;
    std::string Source;
    unsigned Expected;
    ESourceNeedBasis Basis;
  } cases[] = {
      // Shift-JIS bytes of "商品" with Western fonts: 1252, as the bytes say no more.
      {"ANSI text beyond ASCII", "HA$PBExportHeader$x.srd\r\ntext(text=\"\x8F\xA4\x95\x69\" font.charset=\"0\" )", 1252,
       ESourceNeedBasis::AnsiText},
      {"ANSI text with a script font", "text(text=\"\x8F\xA4\x95\x69\" font.charset=\"128\" )", 932,
       ESourceNeedBasis::Fonts},
      // All ASCII: the same characters in every code page, so none is needed.
      {"ASCII ANSI text", "release 9;\r\ntext(text=\"Item\" font.charset=\"0\" )", 0, ESourceNeedBasis::Characters},
      // A mark before bytes that are not UTF-8: nothing known of them.
      {"broken UTF-8", "\xEF\xBB\xBFtext(text=\"\xC3\x28\" )", 1252, ESourceNeedBasis::AnsiText},
  };
  for (const auto& c : cases) {
    const CSourceNeed need = Need("x.srd", c.Source);
    EXPECT_EQ(need.CodePage, c.Expected) << c.What;
    EXPECT_EQ(need.Basis, c.Basis) << c.What;
    EXPECT_TRUE(need.Characters.empty()) << c.What;
  }
}

TEST(SourceCodePageTest, OneCodePageHoldsEverySourcesCharacters) {
  const CSourceNeed japanese = Need("jp.srd", Utf16(PainterExport(u"商品説明", u"オブジェクト:")));
  const CSourceNeed halfWidth = Need("kana.srd", Utf16(PainterExport(u"ｼｮｳﾋﾝ", u"ｺｰﾄﾞ")));
  const CSourceNeed hanOnly = Need("han.srd", Utf8(PainterExport(u"商品", u"本店")));
  const CSourceNeed korean = Need("kr.srd", Utf8(PainterExport(u"고객 카드", u"김민준")));
  const CSourceNeed western = Need("de.srd", Utf8(PainterExport(u"Müller", u"Köln")));
  const CSourceNeed ascii = Need("en.srd", "release 9;\r\ntext(text=\"Item\" font.charset=\"0\" )");
  const CSourceNeed ansi = Need("ansi.srd", "text(text=\"M\xFCller\" font.charset=\"0\" )");
  const CSourceNeed japaneseFonts = Fonts("jpfonts.srd", 932);
  const CSourceNeed koreanFonts = Fonts("krfonts.srd", 949);
  ASSERT_EQ(hanOnly.CodePage, 936u);

  const struct {
    const char* What;
    std::vector<CSourceNeed> Sources;
    unsigned Expected;  // 0: refused
    std::vector<const char*> Named;
  } cases[] = {
      {"Japanese beside ASCII", {japanese, ascii}, 932, {}},
      {"Han alone asks for 936, but 932 holds it with the kana", {hanOnly, japanese}, 932, {}},
      {"Japanese text beside Japanese fonts", {japanese, japaneseFonts}, 932, {}},
      {"ASCII beside Japanese fonts", {ascii, japaneseFonts}, 932, {}},
      {"only 932 has half-width katakana, only 949 hangul",
       {halfWidth, korean},
       0,
       {"kana.srd: 932 for its characters", "kr.srd: 949 for its characters", "--codepage"}},
      {"Japanese fonts do not hold German text",
       {japaneseFonts, western},
       0,
       {"jpfonts.srd: 932 for its fonts", "de.srd: 1252 for its characters"}},
      {"Korean text beside Japanese fonts", {korean, japaneseFonts}, 0, {"kr.srd: 949", "jpfonts.srd: 932"}},
      {"ANSI text beside Japanese text",
       {ansi, japanese},
       0,
       {"ansi.srd: 1252 for its ANSI text", "jp.srd: 932 for its characters"}},
      {"Japanese and Korean fonts", {japaneseFonts, koreanFonts}, 0, {"jpfonts.srd: 932", "krfonts.srd: 949"}},
      {"ANSI text beside ASCII", {ansi, ascii}, 1252, {}},
      {"nothing beyond ASCII", {ascii, ascii}, 1252, {}},
  };
  for (const auto& c : cases) {
    unsigned codePage = 0;
    std::string error;
    const bool chosen = ChooseConversionCodePage(0, c.Sources, codePage, error);
    EXPECT_EQ(chosen, c.Expected != 0) << c.What << ": " << error;
    if (chosen) {
      EXPECT_EQ(codePage, c.Expected) << c.What;
    }
    for (const char* part : c.Named) EXPECT_NE(error.find(part), std::string::npos) << c.What << ": " << error;
    // --codepage settles every case.
    EXPECT_TRUE(ChooseConversionCodePage(949, c.Sources, codePage, error)) << c.What;
    EXPECT_EQ(codePage, 949u) << c.What;
  }
  // A source whose own characters no code page holds converts on its own,
  // under the code page that holds the most of them.
  unsigned codePage = 0;
  std::string error;
  EXPECT_TRUE(
      ChooseConversionCodePage(0, {Need("both.srd", Utf8(PainterExport(u"ｼｮｳ", u"고객님께서")))}, codePage, error));
  EXPECT_EQ(codePage, 949u);
}

TEST(SourceCodePageTest, NamesHaveTheirSayWhereTheSourcesLeaveTheChoiceOpen) {
  const CSourceNeed ascii = Need("en.srd", "release 9;\r\ntext(text=\"Item\" font.charset=\"0\" )");
  const CSourceNeed ansi = Need("ansi.srd", "text(text=\"M\xFCller\" font.charset=\"0\" )");
  const CSourceNeed japanese = Need("jp.srd", Utf16(PainterExport(u"商品説明", u"オブジェクト:")));
  const CSourceNeed koreanFonts = Fonts("krfonts.srd", 949);
  const CSourceNeed japaneseFonts = Fonts("jpfonts.srd", 932);
  const struct {
    const char* What;
    std::vector<CSourceNeed> Sources;
    std::vector<std::wstring> Names;
    unsigned Given;
    unsigned Expected;  // 0: refused
  } cases[] = {
      {"a Japanese name over ASCII", {ascii}, {L"社員カード"}, 0, 932},
      // Han alone: 936 first, as a source's characters.
      {"a name in Han alone over ASCII", {ascii}, {L"社員名簿"}, 0, 936},
      {"a Chinese name over ASCII", {ascii}, {L"销售报表"}, 0, 936},
      {"a French name over ASCII", {ascii}, {L"résumé2"}, 0, 1252},
      {"an ASCII name says nothing", {ascii}, {L"d_orders"}, 0, 1252},
      {"the name of a Japanese source", {japanese}, {L"商品カード"}, 0, 932},
      {"a name no code page holds takes the one that holds most of it", {ascii}, {L"Ünïcødé ✓"}, 0, 1252},
      // ANSI text beyond ASCII asks for 1252, which holds no kana.
      {"a Japanese name beside ANSI text", {ansi}, {L"ｼｰﾄ"}, 0, 1252},
      {"a kana name does not outvote Korean fonts", {koreanFonts}, {L"カード"}, 0, 949},
      // Two names no one code page holds: the sources decide, and both fall back.
      {"nor do two names that disagree", {ascii, ascii}, {L"カード", L"고객"}, 0, 1252},
      {"hangul beside a Japanese source", {japanese}, {L"고객"}, 0, 932},
      {"--codepage decides alone", {ascii}, {L"社員名簿"}, 1251, 1251},
      // Names never make a choice the sources refuse, nor help it.
      {"fonts that disagree", {japaneseFonts, koreanFonts}, {L"社員"}, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<CSourceNeed> names;
    for (const std::wstring& name : c.Names) names.push_back(ReadNameNeed("x.srd", name));
    unsigned codePage = 0;
    std::string error;
    const bool chosen = ChooseConversionCodePage(c.Given, c.Sources, names, codePage, error);
    EXPECT_EQ(chosen, c.Expected != 0) << c.What << ": " << error;
    if (chosen) {
      EXPECT_EQ(codePage, c.Expected) << c.What;
    } else {
      EXPECT_EQ(error.find("x.srd"), std::string::npos) << c.What << ": " << error;
    }
  }
  EXPECT_EQ(ReadNameNeed("x.srd", L"Sales 2024").CodePage, 0u);
  EXPECT_TRUE(ReadNameNeed("x.srd", L"Sales 2024").Characters.empty());
}

TEST(SourceCodePageTest, CharactersWithoutAPlaceAreCountedPerSource) {
  const CSourceNeed japanese = Need("jp.srd", Utf16(PainterExport(u"商品説明", u"オブジェクト:")));
  const CSourceNeed fullWidth = Need("fw.srd", Utf8(PainterExport(u"ＭＳ", u"Ａ")));
  const CSourceNeed mixed = Need("mixed.srd", Utf8(PainterExport(u"Ａ", u"渋谷")));
  const CSourceNeed emoji = Need("emoji.srd", Utf8(PainterExport(u"Item", u"\xD83D\xDE00")));
  const CSourceNeed ansi = Need("ansi.srd", "text(text=\"\x8F\xA4\x95\x69\" font.charset=\"0\" )");
  const CSourceNeed ascii = Need("en.srd", "release 9;\r\ntext(text=\"Item\" font.charset=\"0\" )");
  const struct {
    const char* What;
    CSourceNeed Source;
    unsigned CodePage;
    std::string Expected;  // empty: no warning
  } cases[] = {
      {"Japanese under 1252", japanese, 1252,
       "jp.srd: 10 characters have no place in ANSI code page 1252 and become \"?\" "
       "(code page 932 holds them: --codepage 932)"},
      {"Japanese under its own", japanese, 932, ""},
      {"full-width letters become look-alikes", fullWidth, 1252,
       "fw.srd: 3 characters have no place in ANSI code page 1252 and become look-alikes "
       "(code page 932 holds them: --codepage 932)"},
      {"a look-alike and two \"?\"", mixed, 1250,
       "mixed.srd: 3 characters have no place in ANSI code page 1250 and become \"?\" or look-alikes "
       "(code page 936 holds them: --codepage 936)"},
      {"one character", emoji, 1252, "emoji.srd: 1 character has no place in ANSI code page 1252 and becomes \"?\""},
      {"ANSI text: nothing known", ansi, 932, ""},
      {"ASCII", ascii, 949, ""},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> warnings = LostCharacterWarnings({c.Source}, c.CodePage);
    if (c.Expected.empty()) {
      EXPECT_TRUE(warnings.empty()) << c.What << ": " << (warnings.empty() ? "" : warnings[0]);
    } else {
      EXPECT_EQ(warnings, std::vector<std::string>{c.Expected}) << c.What;
    }
  }
  // One line per source that loses characters, in the sources' order.
  const std::vector<std::string> warnings = LostCharacterWarnings({ascii, japanese, fullWidth}, 1252);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].rfind("jp.srd: ", 0), 0u);
  EXPECT_EQ(warnings[1].rfind("fw.srd: ", 0), 0u);
}

}  // namespace
