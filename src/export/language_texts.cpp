#include "export/language_texts.h"

#include <windows.h>

#include <cstring>

namespace {

// The texts of slots DialogFont and OkCaption to TooManyColumnsMessage, in
// slot order (BitmapPath left out), one column per language.
constexpr int kColumnTextCount = kLanguageTextCount - 2;

const char* const kEnglishTexts[kColumnTextCount] = {
    "Arial",
    "OK",
    "Cancel",
    "Warning",
    "Tips",
    "Work in processing .....",
    "The file %s already exists,\nDo you wish to overwrite it?",
    "Could not create file %s .\nPlease verify that the correct path and file name!",
    "The file %s generated success!\nDo you want to open it?",
    "Unable to run the microsoft excel application!",
    "Do you want to Cancel generate file?",
    "Hour",
    "Hours",
    "Minute",
    "Minutes",
    "Second",
    "Seconds",
    "Remaining times: ",
    "The file %s was not written: its sheet has more rows than this workbook format holds.\n"
    "An .xls sheet holds 65,536 rows; the .xlsx format holds 1,048,576.",
    "The file %s was not written: its sheet has more columns than this workbook format holds.\n"
    "An .xls sheet holds 256 columns; the .xlsx format holds 16,384.",
};

// Code page 950 bytes; each comment shows the text.
const char* const kTraditionalChineseTexts[kColumnTextCount] = {
    // "細明體"
    "\xb2\xd3\xa9\xfa\xc5\xe9",
    // "確認"
    "\xbd\x54\xbb\x7b",
    // "取消"
    "\xa8\xfa\xae\xf8",
    // "警告"
    "\xc4\xb5\xa7\x69",
    // "提示"
    "\xb4\xa3\xa5\xdc",
    // "正在生成Excel文件,請稍侯..... "
    "\xa5\xbf\xa6\x62\xa5\xcd\xa6\xa8"
    "Excel\xa4\xe5\xa5\xf3,\xbd\xd0\xb5\x79\xab\x4a..... ",
    // "文件 %s 已經存在,是否繼續? "
    "\xa4\xe5\xa5\xf3 %s \xa4\x77\xb8\x67\xa6\x73\xa6\x62,\xac\x4f\xa7\x5f\xc4\x7e\xc4\xf2? ",
    // "文件路徑%s 不能寫入數據,請檢查文件路徑是否有效!"
    "\xa4\xe5\xa5\xf3\xb8\xf4\xae\x7c%s "
    "\xa4\xa3\xaf\xe0\xbc\x67\xa4\x4a\xbc\xc6\xbe\xda,"
    "\xbd\xd0\xc0\xcb\xac\x64\xa4\xe5\xa5\xf3\xb8\xf4\xae\x7c\xac\x4f\xa7\x5f\xa6\xb3\xae\xc4!",
    // "文件已成功生成到 %s ,\n你是否需要現在就打開這個文件?"
    "\xa4\xe5\xa5\xf3\xa4\x77\xa6\xa8\xa5\x5c\xa5\xcd\xa6\xa8\xa8\xec %s "
    ",\n\xa7\x41\xac\x4f\xa7\x5f\xbb\xdd\xad\x6e\xb2\x7b\xa6\x62\xb4\x4e\xa5\xb4\xb6\x7d\xb3\x6f\xad\xd3\xa4\xe5\xa5"
    "\xf3?",
    // "不能運行Excel程序,請檢查是否已安裝Microsoft Excel軟件!"
    "\xa4\xa3\xaf\xe0\xb9\x42\xa6\xe6"
    "Excel\xb5\x7b\xa7\xc7,\xbd\xd0\xc0\xcb\xac\x64\xac\x4f\xa7\x5f\xa4\x77\xa6\x77\xb8\xcbMicrosoft "
    "Excel\xb3\x6e\xa5\xf3!",
    // "是否取消生成Excel文件?"
    "\xac\x4f\xa7\x5f\xa8\xfa\xae\xf8\xa5\xcd\xa6\xa8"
    "Excel\xa4\xe5\xa5\xf3?",
    // "小時"
    "\xa4\x70\xae\xc9",
    // "小時"
    "\xa4\x70\xae\xc9",
    // "分鐘"
    "\xa4\xc0\xc4\xc1",
    // "分鐘"
    "\xa4\xc0\xc4\xc1",
    // "秒"
    "\xac\xed",
    // "秒"
    "\xac\xed",
    // "大約還需要: "
    "\xa4\x6a\xac\xf9\xc1\xd9\xbb\xdd\xad\x6e: ",
    // "文件 %s 未能生成:工作表的行數超過了此格式的上限!\n.xls 工作表最多 65536 行, .xlsx 格式可容納 1048576 行."
    "\xa4\xe5\xa5\xf3 %s "
    "\xa5\xbc\xaf\xe0\xa5\xcd\xa6\xa8:"
    "\xa4\x75\xa7\x40\xaa\xed\xaa\xba\xa6\xe6\xbc\xc6\xb6\x57\xb9\x4c\xa4\x46\xa6\xb9\xae\xe6\xa6\xa1\xaa\xba\xa4\x57"
    "\xad\xad!\n.xls \xa4\x75\xa7\x40\xaa\xed\xb3\xcc\xa6\x68 65536 \xa6\xe6, .xlsx "
    "\xae\xe6\xa6\xa1\xa5\x69\xae\x65\xaf\xc7 1048576 \xa6\xe6.",
    // "文件 %s 未能生成:工作表的列數超過了此格式的上限!\n.xls 工作表最多 256 列, .xlsx 格式可容納 16384 列."
    "\xa4\xe5\xa5\xf3 %s "
    "\xa5\xbc\xaf\xe0\xa5\xcd\xa6\xa8:"
    "\xa4\x75\xa7\x40\xaa\xed\xaa\xba\xa6\x43\xbc\xc6\xb6\x57\xb9\x4c\xa4\x46\xa6\xb9\xae\xe6\xa6\xa1\xaa\xba\xa4\x57"
    "\xad\xad!\n.xls \xa4\x75\xa7\x40\xaa\xed\xb3\xcc\xa6\x68 256 \xa6\x43, .xlsx "
    "\xae\xe6\xa6\xa1\xa5\x69\xae\x65\xaf\xc7 16384 \xa6\x43.",
};

// Code page 936 bytes; each comment shows the text.
const char* const kSimplifiedChineseTexts[kColumnTextCount] = {
    // "宋体"
    "\xcb\xce\xcc\xe5",
    // "确定"
    "\xc8\xb7\xb6\xa8",
    // "取消"
    "\xc8\xa1\xcf\xfb",
    // "警告"
    "\xbe\xaf\xb8\xe6",
    // "提示"
    "\xcc\xe1\xca\xbe",
    // "正在生成Excel文件,请稍侯..... "
    "\xd5\xfd\xd4\xda\xc9\xfa\xb3\xc9"
    "Excel\xce\xc4\xbc\xfe,\xc7\xeb\xc9\xd4\xba\xee..... ",
    // "文件 %s 已经存在,是否继续? "
    "\xce\xc4\xbc\xfe %s \xd2\xd1\xbe\xad\xb4\xe6\xd4\xda,\xca\xc7\xb7\xf1\xbc\xcc\xd0\xf8? ",
    // "文件路径 %s 不能写入数据,请检查文件路径是否有效!"
    "\xce\xc4\xbc\xfe\xc2\xb7\xbe\xb6 %s "
    "\xb2\xbb\xc4\xdc\xd0\xb4\xc8\xeb\xca\xfd\xbe\xdd,"
    "\xc7\xeb\xbc\xec\xb2\xe9\xce\xc4\xbc\xfe\xc2\xb7\xbe\xb6\xca\xc7\xb7\xf1\xd3\xd0\xd0\xa7!",
    // "文件已成功生成到  %s ,\n你是否需要现在就打开这个文件?"
    "\xce\xc4\xbc\xfe\xd2\xd1\xb3\xc9\xb9\xa6\xc9\xfa\xb3\xc9\xb5\xbd  %s "
    ",\n\xc4\xe3\xca\xc7\xb7\xf1\xd0\xe8\xd2\xaa\xcf\xd6\xd4\xda\xbe\xcd\xb4\xf2\xbf\xaa\xd5\xe2\xb8\xf6\xce\xc4\xbc"
    "\xfe?",
    // "不能运行Excel程序,请检查是否已安装Microsoft Excel软件!"
    "\xb2\xbb\xc4\xdc\xd4\xcb\xd0\xd0"
    "Excel\xb3\xcc\xd0\xf2,\xc7\xeb\xbc\xec\xb2\xe9\xca\xc7\xb7\xf1\xd2\xd1\xb0\xb2\xd7\xb0Microsoft "
    "Excel\xc8\xed\xbc\xfe!",
    // "是否取消生成Excel文件?"
    "\xca\xc7\xb7\xf1\xc8\xa1\xcf\xfb\xc9\xfa\xb3\xc9"
    "Excel\xce\xc4\xbc\xfe?",
    // "小时"
    "\xd0\xa1\xca\xb1",
    // "小时"
    "\xd0\xa1\xca\xb1",
    // "分钟"
    "\xb7\xd6\xd6\xd3",
    // "分钟"
    "\xb7\xd6\xd6\xd3",
    // "秒"
    "\xc3\xeb",
    // "秒"
    "\xc3\xeb",
    // "大约还需要"
    "\xb4\xf3\xd4\xbc\xbb\xb9\xd0\xe8\xd2\xaa",
    // "文件 %s 未能生成:工作表的行数超过了此格式的上限!\n.xls 工作表最多 65536 行, .xlsx 格式可容纳 1048576 行."
    "\xce\xc4\xbc\xfe %s "
    "\xce\xb4\xc4\xdc\xc9\xfa\xb3\xc9:\xb9\xa4\xd7\xf7\xb1\xed\xb5\xc4\xd0\xd0\xca\xfd\xb3\xac\xb9\xfd"
    "\xc1\xcb\xb4\xcb\xb8\xf1\xca\xbd\xb5\xc4\xc9\xcf\xcf\xde!\n.xls \xb9\xa4\xd7\xf7\xb1\xed\xd7\xee\xb6\xe0 65536 "
    "\xd0\xd0, "
    ".xlsx \xb8\xf1\xca\xbd\xbf\xc9\xc8\xdd\xc4\xc9 1048576 \xd0\xd0.",
    // "文件 %s 未能生成:工作表的列数超过了此格式的上限!\n.xls 工作表最多 256 列, .xlsx 格式可容纳 16384 列."
    "\xce\xc4\xbc\xfe %s "
    "\xce\xb4\xc4\xdc\xc9\xfa\xb3\xc9:\xb9\xa4\xd7\xf7\xb1\xed\xb5\xc4\xc1\xd0\xca\xfd\xb3\xac\xb9\xfd"
    "\xc1\xcb\xb4\xcb\xb8\xf1\xca\xbd\xb5\xc4\xc9\xcf\xcf\xde!\n.xls \xb9\xa4\xd7\xf7\xb1\xed\xd7\xee\xb6\xe0 256 "
    "\xc1\xd0, "
    ".xlsx \xb8\xf1\xca\xbd\xbf\xc9\xc8\xdd\xc4\xc9 16384 \xc1\xd0.",
};

// One language's texts and the code page they are held in. Each language is
// held in the code page of the systems that choose it (traditional Chinese
// on zh-TW and zh-HK, code page 950) and made text of the process's code
// page when chosen: traditional Chinese held as code page 936 bytes read as
// garbage under 950, and text of one code page reads right under another
// only through Unicode.
struct LanguageColumn {
  UINT CodePage;  // kAsciiTexts: the same bytes in every ANSI code page
  const char* const* Texts;
};

constexpr UINT kAsciiTexts = 0;

const LanguageColumn kEnglish = {kAsciiTexts, kEnglishTexts};
const LanguageColumn kTraditionalChinese = {950, kTraditionalChineseTexts};
const LanguageColumn kSimplifiedChinese = {936, kSimplifiedChineseTexts};

// `text` of `codePage` as text of the process's ANSI code page; a character
// that code page lacks becomes what the system's conversion gives for it
// (a look-alike or "?"). Where the system cannot convert, the bytes as held.
std::string InProcessCodePage(UINT codePage, const char* text) {
  if (codePage == kAsciiTexts || codePage == GetACP()) return text;
  const int length = static_cast<int>(std::strlen(text));
  const int units = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
  if (units <= 0) return text;
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(codePage, 0, text, length, &wide[0], units);
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return text;
  std::string ansi(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), units, &ansi[0], bytes, nullptr, nullptr);
  return ansi;
}

// The slot a column entry goes to.
int SlotOfColumnEntry(int entry) {
  return entry == 0 ? static_cast<int>(ELanguageText::DialogFont)
                    : static_cast<int>(ELanguageText::OkCaption) + entry - 1;
}

// Byte offset of the first character boundary at or after offset in text of
// the process's ANSI code page.
std::size_t CharacterBoundaryAtOrAfter(const std::string& text, std::size_t offset) {
  std::size_t at = 0;
  while (at < offset && at < text.size()) at += IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1;
  return at < text.size() ? at : text.size();
}

// Byte offset of the last character boundary at or before offset.
std::size_t CharacterBoundaryAtOrBefore(const std::string& text, std::size_t offset) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = at + (IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1);
    if (next > offset) break;
    at = next;
  }
  return at;
}

// The argument cut to at most maxBytes by dropping its middle for "...".
std::string ShortenInTheMiddle(const std::string& argument, std::size_t maxBytes) {
  static const char kEllipsis[] = "...";
  const std::size_t ellipsisBytes = sizeof(kEllipsis) - 1;
  if (maxBytes < ellipsisBytes) return std::string();
  const std::size_t keep = maxBytes - ellipsisBytes;
  // Most of what is kept is the end: it names the file.
  const std::size_t headEnd = CharacterBoundaryAtOrBefore(argument, keep / 3);
  const std::size_t tailStart = CharacterBoundaryAtOrAfter(argument, argument.size() - (keep - headEnd));
  return argument.substr(0, headEnd) + kEllipsis + argument.substr(tailStart);
}

}  // namespace

CLanguageTexts::CLanguageTexts() { Texts[static_cast<int>(ELanguageText::BitmapPath)] = "Res\\kesto_File.bmp"; }

void CLanguageTexts::SetLanguage(std::string code) {
  for (char& c : code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (code.empty()) code = LanguageCodeForUiLanguage(GetUserDefaultUILanguage());
  const LanguageColumn* column = &kSimplifiedChinese;
  if (code == "EN") {
    column = &kEnglish;
  } else if (code == "BIG5") {
    column = &kTraditionalChinese;
  }
  Texts[static_cast<int>(ELanguageText::Code)] = code;
  for (int entry = 0; entry < kColumnTextCount; ++entry) {
    Texts[SlotOfColumnEntry(entry)] = InProcessCodePage(column->CodePage, column->Texts[entry]);
  }
}

const char* LanguageCodeForUiLanguage(LANGID language) {
  switch (language) {
    case 0x0404:
    case 0x0C04:
      return "BIG5";
    case 0x0804:
      return "CN";
    default:
      return "EN";
  }
}

std::string FormatMessageText(const std::string& format, const std::string& argument) {
  const std::size_t placeholder = format.find("%s");
  std::string result;
  if (placeholder == std::string::npos) {
    result = format;
  } else {
    const std::size_t formatBytes = format.size() - 2;
    std::string shown = argument;
    if (formatBytes + shown.size() > kMaxMessageBytes) {
      shown = ShortenInTheMiddle(argument, formatBytes < kMaxMessageBytes ? kMaxMessageBytes - formatBytes : 0);
    }
    result = format.substr(0, placeholder) + shown + format.substr(placeholder + 2);
  }
  // Only a format of our own longer than the limit gets here still too long.
  if (result.size() > kMaxMessageBytes) result.resize(CharacterBoundaryAtOrBefore(result, kMaxMessageBytes));
  return result;
}
