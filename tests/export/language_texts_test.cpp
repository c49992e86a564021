#include "export/language_texts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "code_page_text.h"

namespace {

std::wstring Decode(UINT codePage, const std::string& bytes) {
  const int size =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.c_str(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.c_str(), static_cast<int>(bytes.size()), &text[0], size);
  return text;
}

struct TextRow {
  ELanguageText Slot;
  const char* English;
  const wchar_t* TraditionalChinese;
  const wchar_t* SimplifiedChinese;
};

// Every language-dependent slot, as the user must see it.
const TextRow kTextRows[] = {
    {ELanguageText::DialogFont, "Arial", L"細明體", L"宋体"},
    {ELanguageText::OkCaption, "OK", L"確認", L"确定"},
    {ELanguageText::CancelCaption, "Cancel", L"取消", L"取消"},
    {ELanguageText::WarningCaption, "Warning", L"警告", L"警告"},
    {ELanguageText::TipsCaption, "Tips", L"提示", L"提示"},
    {ELanguageText::WorkingText, "Work in processing .....", L"正在生成Excel文件,請稍侯..... ",
     L"正在生成Excel文件,请稍侯..... "},
    {ELanguageText::FileExistsQuestion, "The file %s already exists,\nDo you wish to overwrite it?",
     L"文件 %s 已經存在,是否繼續? ", L"文件 %s 已经存在,是否继续? "},
    {ELanguageText::CannotCreateMessage,
     "Could not create file %s .\nPlease verify that the correct path and file name!",
     L"文件路徑%s 不能寫入數據,請檢查文件路徑是否有效!", L"文件路径 %s 不能写入数据,请检查文件路径是否有效!"},
    {ELanguageText::OpenFileQuestion, "The file %s generated success!\nDo you want to open it?",
     L"文件已成功生成到 %s ,\n你是否需要現在就打開這個文件?", L"文件已成功生成到  %s ,\n你是否需要现在就打开这个文件?"},
    {ELanguageText::ExcelMissingMessage, "Unable to run the microsoft excel application!",
     L"不能運行Excel程序,請檢查是否已安裝Microsoft Excel軟件!",
     L"不能运行Excel程序,请检查是否已安装Microsoft Excel软件!"},
    {ELanguageText::CancelQuestion, "Do you want to Cancel generate file?", L"是否取消生成Excel文件?",
     L"是否取消生成Excel文件?"},
    {ELanguageText::HourWord, "Hour", L"小時", L"小时"},
    {ELanguageText::HoursWord, "Hours", L"小時", L"小时"},
    {ELanguageText::MinuteWord, "Minute", L"分鐘", L"分钟"},
    {ELanguageText::MinutesWord, "Minutes", L"分鐘", L"分钟"},
    {ELanguageText::SecondWord, "Second", L"秒", L"秒"},
    {ELanguageText::SecondsWord, "Seconds", L"秒", L"秒"},
    {ELanguageText::RemainingPrefix, "Remaining times: ", L"大約還需要: ", L"大约还需要"},
    {ELanguageText::TooManyRowsMessage,
     "The file %s was not written: its sheet has more rows than this workbook format holds.\n"
     "An .xls sheet holds 65,536 rows; the .xlsx format holds 1,048,576.",
     L"文件 %s 未能生成:工作表的行數超過了此格式的上限!\n.xls 工作表最多 65536 行, .xlsx 格式可容納 1048576 行.",
     L"文件 %s 未能生成:工作表的行数超过了此格式的上限!\n.xls 工作表最多 65536 行, .xlsx 格式可容纳 1048576 行."},
    {ELanguageText::TooManyColumnsMessage,
     "The file %s was not written: its sheet has more columns than this workbook format holds.\n"
     "An .xls sheet holds 256 columns; the .xlsx format holds 16,384.",
     L"文件 %s 未能生成:工作表的列數超過了此格式的上限!\n.xls 工作表最多 256 列, .xlsx 格式可容納 16384 列.",
     L"文件 %s 未能生成:工作表的列数超过了此格式的上限!\n.xls 工作表最多 256 列, .xlsx 格式可容纳 16384 列."},
};

enum class EColumn { English, TraditionalChinese, SimplifiedChinese };

// The text as the process's ANSI code page holds it: the Chinese texts read
// right where it has their characters (the cases below under 936 and 950 say
// where that must be so).
std::string ExpectedBytes(const TextRow& row, EColumn column) {
  switch (column) {
    case EColumn::English:
      return row.English;
    case EColumn::TraditionalChinese:
      return InCodePage(CP_ACP, row.TraditionalChinese);
    default:
      return InCodePage(CP_ACP, row.SimplifiedChinese);
  }
}

void ExpectColumn(const CLanguageTexts& texts, EColumn column, const std::string& context) {
  for (const TextRow& row : kTextRows) {
    EXPECT_EQ(texts.Get(row.Slot), ExpectedBytes(row, column)) << context << ", slot " << static_cast<int>(row.Slot);
  }
  EXPECT_EQ(texts.Get(ELanguageText::BitmapPath), "Res\\kesto_File.bmp") << context;
}

struct LanguageCase {
  const char* Code;
  const char* StoredCode;
  EColumn Column;
};

TEST(LanguageTextsTest, CodeChoosesTheColumnWhateverItsLetterCase) {
  const LanguageCase cases[] = {
      {"EN", "EN", EColumn::English},
      {"en", "EN", EColumn::English},
      {"En", "EN", EColumn::English},
      {"BIG5", "BIG5", EColumn::TraditionalChinese},
      {"big5", "BIG5", EColumn::TraditionalChinese},
      {"CN", "CN", EColumn::SimplifiedChinese},
      {"cn", "CN", EColumn::SimplifiedChinese},
      {"ZH", "ZH", EColumn::SimplifiedChinese},
      {"FR", "FR", EColumn::SimplifiedChinese},
      {"ENG", "ENG", EColumn::SimplifiedChinese},
      {" EN", " EN", EColumn::SimplifiedChinese},
      {"BIG5 ", "BIG5 ", EColumn::SimplifiedChinese},
  };
  for (const LanguageCase& c : cases) {
    CLanguageTexts texts;
    texts.SetLanguage(c.Code);
    EXPECT_EQ(texts.Get(ELanguageText::Code), c.StoredCode) << '"' << c.Code << '"';
    ExpectColumn(texts, static_cast<EColumn>(c.Column), std::string("code \"") + c.Code + '"');
  }
}

TEST(LanguageTextsTest, NewTableHoldsOnlyTheBitmapPath) {
  CLanguageTexts texts;
  for (int slot = 0; slot < kLanguageTextCount; ++slot) {
    const ELanguageText which = static_cast<ELanguageText>(slot);
    if (which == ELanguageText::BitmapPath) {
      EXPECT_EQ(texts.Get(which), "Res\\kesto_File.bmp");
    } else {
      EXPECT_EQ(texts.Get(which), "") << "slot " << slot;
    }
  }
}

TEST(LanguageTextsTest, SwitchingReplacesEveryTextAndKeepsTheBitmapPath) {
  CLanguageTexts texts;
  texts.SetLanguage("BIG5");
  texts.SetLanguage("en");
  ExpectColumn(texts, EColumn::English, "BIG5 then en");
  texts.SetLanguage("cn");
  ExpectColumn(texts, EColumn::SimplifiedChinese, "then cn");
  texts.SetLanguage("Big5");
  ExpectColumn(texts, EColumn::TraditionalChinese, "then Big5");
}

// The test prefixes: en_US gives the interface language 0x0409, zh_CN
// 0x0804 and zh_TW 0x0404: on a traditional Chinese system the library
// chooses traditional Chinese by itself, and its texts read right there.
TEST(LanguageTextsTest, EmptyCodeTakesTheUsersInterfaceLanguage) {
  CLanguageTexts texts;
  texts.SetLanguage("");
  if (GetACP() == 936) {
    EXPECT_EQ(texts.Get(ELanguageText::Code), "CN");
    ExpectColumn(texts, EColumn::SimplifiedChinese, "empty code, zh_CN");
  } else if (GetACP() == 950) {
    EXPECT_EQ(texts.Get(ELanguageText::Code), "BIG5");
    ExpectColumn(texts, EColumn::TraditionalChinese, "empty code, zh_TW");
    EXPECT_EQ(FromCodePage(CP_ACP, texts.Get(ELanguageText::WorkingText)), L"正在生成Excel文件,請稍侯..... ");
  } else {
    EXPECT_EQ(texts.Get(ELanguageText::Code), "EN");
    ExpectColumn(texts, EColumn::English, "empty code, en_US");
  }
}

TEST(LanguageTextsTest, InterfaceLanguagesMapToCodes) {
  const struct {
    LANGID Language;
    const char* Code;
  } cases[] = {
      {0x0404, "BIG5"}, {0x0C04, "BIG5"}, {0x0804, "CN"}, {0x1004, "EN"},
      {0x1404, "EN"},   {0x0409, "EN"},   {0x0411, "EN"}, {0x0000, "EN"},
  };
  for (const auto& c : cases) EXPECT_STREQ(LanguageCodeForUiLanguage(c.Language), c.Code) << c.Language;
}

// Each Chinese language reads right under the code page of the systems
// that choose it, as the process's own conversion reads it; code page 936
// holds the traditional characters too. The dialog's face names are the
// system's bytes for them.
TEST(LanguageTextsTest, ChineseTextsReadRightUnderTheCodePagesThatHoldThem) {
  const struct {
    UINT CodePage;
    const char* Code;
    bool Traditional;
    const char* FaceBytes;
  } cases[] = {
      {950, "BIG5", true, "\xb2\xd3\xa9\xfa\xc5\xe9"},
      {936, "CN", false, "\xcb\xce\xcc\xe5"},
      {936, "BIG5", true, "\xbc\x9a\xc3\xf7\xf3\x77"},
  };
  bool ran = false;
  for (const auto& c : cases) {
    if (!RunsUnderCodePage(c.CodePage)) continue;
    ran = true;
    CLanguageTexts texts;
    texts.SetLanguage(c.Code);
    EXPECT_EQ(texts.Get(ELanguageText::DialogFont), c.FaceBytes) << c.Code;
    for (const TextRow& row : kTextRows) {
      EXPECT_EQ(Decode(CP_ACP, texts.Get(row.Slot)), c.Traditional ? row.TraditionalChinese : row.SimplifiedChinese)
          << c.Code << " under " << c.CodePage << ", slot " << static_cast<int>(row.Slot);
    }
  }
  if (!ran) GTEST_SKIP() << "needs the ANSI code page 936 or 950";
}

// On an English system (code page 1252) the traditional Chinese texts are
// what the system makes of characters the code page lacks: a "?" each, the
// rest as it is.
TEST(LanguageTextsTest, TraditionalChineseUnderCodePage1252IsWhatTheSystemGives) {
  if (!RunsUnderCodePage(1252)) GTEST_SKIP() << "needs the ANSI code page 1252";
  CLanguageTexts texts;
  texts.SetLanguage("BIG5");
  for (const TextRow& row : kTextRows) {
    std::string expected;
    for (const wchar_t* c = row.TraditionalChinese; *c != L'\0'; ++c)
      expected += *c < 0x80 ? static_cast<char>(*c) : '?';
    EXPECT_EQ(texts.Get(row.Slot), expected) << "slot " << static_cast<int>(row.Slot);
  }
  EXPECT_EQ(texts.Get(ELanguageText::DialogFont), "???");
  EXPECT_EQ(FormatMessageText(texts.Get(ELanguageText::FileExistsQuestion), "a.xls"), "?? a.xls ????,????? ");
}

TEST(FormatMessageTextTest, PutsTheNameInPlaceOfThePlaceholder) {
  CLanguageTexts english;
  english.SetLanguage("EN");
  EXPECT_EQ(FormatMessageText(english.Get(ELanguageText::FileExistsQuestion), "a.xls"),
            "The file a.xls already exists,\nDo you wish to overwrite it?");
  CLanguageTexts simplified;
  simplified.SetLanguage("CN");
  EXPECT_EQ(FormatMessageText(simplified.Get(ELanguageText::OpenFileQuestion), "C:\\r.xlsx"),
            InCodePage(CP_ACP, L"文件已成功生成到  C:\\r.xlsx ,\n你是否需要现在就打开这个文件?"));
  CLanguageTexts traditional;
  traditional.SetLanguage("BIG5");
  EXPECT_EQ(FormatMessageText(traditional.Get(ELanguageText::CannotCreateMessage), "x.xls"),
            InCodePage(CP_ACP, L"文件路徑x.xls 不能寫入數據,請檢查文件路徑是否有效!"));
}

TEST(FormatMessageTextTest, NameIsNeverReadAsAFormat) {
  const char* names[] = {"100%s %d %n %%.xls", "%s", "%", "a%1$s.xls", ""};
  for (const char* name : names) {
    EXPECT_EQ(FormatMessageText("The file %s already exists", name),
              std::string("The file ") + name + " already exists")
        << name;
  }
  EXPECT_EQ(FormatMessageText("no placeholder", "a.xls"), "no placeholder");
}

TEST(FormatMessageTextTest, LongNameLosesItsMiddleAndTheQuestionStays) {
  const std::string format = "The file %s already exists,\nDo you wish to overwrite it?";
  const std::size_t room = kMaxMessageBytes - (format.size() - 2);
  const std::string fits(room, 'f');
  EXPECT_EQ(FormatMessageText(format, fits).size(), kMaxMessageBytes);
  EXPECT_NE(FormatMessageText(format, fits).find(fits), std::string::npos);

  const std::string name = "C:\\" + std::string(700, 'd') + "\\report-2024.xlsx";
  const std::string message = FormatMessageText(format, name);
  EXPECT_LE(message.size(), kMaxMessageBytes);
  EXPECT_EQ(message.rfind("The file C:\\ddd", 0), 0u) << message;
  EXPECT_NE(message.find("...ddd"), std::string::npos);
  const std::string end = "\\report-2024.xlsx already exists,\nDo you wish to overwrite it?";
  ASSERT_GE(message.size(), end.size());
  EXPECT_EQ(message.substr(message.size() - end.size()), end);

  const std::string oneTooMany(room + 1, 'g');
  EXPECT_LE(FormatMessageText(format, oneTooMany).size(), kMaxMessageBytes);
  EXPECT_NE(FormatMessageText(format, oneTooMany).find("..."), std::string::npos);
}

// Shortening steps by characters of the ANSI code page: under code page 936
// no double-byte character of the name is cut in two.
TEST(FormatMessageTextTest, LongChineseNameIsCutBetweenCharacters) {
  if (GetACP() != 936) GTEST_SKIP() << "needs the ANSI code page 936";
  std::wstring wideName = L"C:\\";
  for (int i = 0; i < 400; ++i) wideName += i % 3 == 0 ? L"a" : L"报";
  wideName += L"表.xls";
  for (const char* format : {"%s", "x%s", "The file %s already exists"}) {
    const std::string message = FormatMessageText(format, InCodePage(936, wideName));
    EXPECT_LE(message.size(), kMaxMessageBytes);
    const std::wstring decoded = Decode(936, message);
    EXPECT_FALSE(decoded.empty()) << format << ": not valid code page 936 text";
    EXPECT_EQ(InCodePage(936, decoded), message) << format;
    EXPECT_NE(decoded.find(L"表.xls"), std::wstring::npos) << format;
  }
}

}  // namespace
