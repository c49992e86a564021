#include "export/language_texts.h"

#include <windows.h>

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

// Code page 936 bytes; each comment shows the text.
const char* const kTraditionalChineseTexts[kColumnTextCount] = {
    // "細明體"
    "\xbc\x9a\xc3\xf7\xf3\x77",
    // "確認"
    "\xb4\x5f\xd5\x4a",
    // "取消"
    "\xc8\xa1\xcf\xfb",
    // "警告"
    "\xbe\xaf\xb8\xe6",
    // "提示"
    "\xcc\xe1\xca\xbe",
    // "正在生成Excel文件,請稍侯..... "
    "\xd5\xfd\xd4\xda\xc9\xfa\xb3\xc9"
    "Excel\xce\xc4\xbc\xfe,\xd5\x88\xc9\xd4\xba\xee..... ",
    // "文件 %s 已經存在,是否繼續? "
    "\xce\xc4\xbc\xfe %s \xd2\xd1\xbd\x9b\xb4\xe6\xd4\xda,\xca\xc7\xb7\xf1\xc0\x5e\xc0\x6d? ",
    // "文件路徑%s 不能寫入數據,請檢查文件路徑是否有效!"
    "\xce\xc4\xbc\xfe\xc2\xb7\x8f\xbd%s "
    "\xb2\xbb\xc4\xdc\x8c\x91\xc8\xeb\x94\xb5\x93\xfe,"
    "\xd5\x88\x99\x7a\xb2\xe9\xce\xc4\xbc\xfe\xc2\xb7\x8f\xbd\xca\xc7\xb7\xf1\xd3\xd0\xd0\xa7!",
    // "文件已成功生成到 %s ,\n你是否需要現在就打開這個文件?"
    "\xce\xc4\xbc\xfe\xd2\xd1\xb3\xc9\xb9\xa6\xc9\xfa\xb3\xc9\xb5\xbd %s "
    ",\n\xc4\xe3\xca\xc7\xb7\xf1\xd0\xe8\xd2\xaa\xac\x46\xd4\xda\xbe\xcd\xb4\xf2\xe9\x5f\xdf\x40\x82\x80\xce\xc4\xbc"
    "\xfe?",
    // "不能運行Excel程序,請檢查是否已安裝Microsoft Excel軟件!"
    "\xb2\xbb\xc4\xdc\xdf\x5c\xd0\xd0"
    "Excel\xb3\xcc\xd0\xf2,\xd5\x88\x99\x7a\xb2\xe9\xca\xc7\xb7\xf1\xd2\xd1\xb0\xb2\xd1\x62Microsoft "
    "Excel\xdc\x9b\xbc\xfe!",
    // "是否取消生成Excel文件?"
    "\xca\xc7\xb7\xf1\xc8\xa1\xcf\xfb\xc9\xfa\xb3\xc9"
    "Excel\xce\xc4\xbc\xfe?",
    // "小時"
    "\xd0\xa1\x95\x72",
    // "小時"
    "\xd0\xa1\x95\x72",
    // "分鐘"
    "\xb7\xd6\xe7\x8a",
    // "分鐘"
    "\xb7\xd6\xe7\x8a",
    // "秒"
    "\xc3\xeb",
    // "秒"
    "\xc3\xeb",
    // "大約還需要: "
    "\xb4\xf3\xbc\x73\xdf\x80\xd0\xe8\xd2\xaa: ",
    // "文件 %s 未能生成:工作表的行數超過了此格式的上限!\n.xls 工作表最多 65536 行, .xlsx 格式可容納 1048576 行."
    "\xce\xc4\xbc\xfe %s \xce\xb4\xc4\xdc\xc9\xfa\xb3\xc9:\xb9\xa4\xd7\xf7\xb1\xed\xb5\xc4\xd0\xd0\x94\xb5\xb3\xac\xdf^"
    "\xc1\xcb\xb4\xcb\xb8\xf1\xca\xbd\xb5\xc4\xc9\xcf\xcf\xde!\n.xls \xb9\xa4\xd7\xf7\xb1\xed\xd7\xee\xb6\xe0 65536 "
    "\xd0\xd0, "
    ".xlsx \xb8\xf1\xca\xbd\xbf\xc9\xc8\xdd\xbc{ 1048576 \xd0\xd0.",
    // "文件 %s 未能生成:工作表的列數超過了此格式的上限!\n.xls 工作表最多 256 列, .xlsx 格式可容納 16384 列."
    "\xce\xc4\xbc\xfe %s \xce\xb4\xc4\xdc\xc9\xfa\xb3\xc9:\xb9\xa4\xd7\xf7\xb1\xed\xb5\xc4\xc1\xd0\x94\xb5\xb3\xac\xdf^"
    "\xc1\xcb\xb4\xcb\xb8\xf1\xca\xbd\xb5\xc4\xc9\xcf\xcf\xde!\n.xls \xb9\xa4\xd7\xf7\xb1\xed\xd7\xee\xb6\xe0 256 "
    "\xc1\xd0, "
    ".xlsx \xb8\xf1\xca\xbd\xbf\xc9\xc8\xdd\xbc{ 16384 \xc1\xd0.",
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
  const char* const* column = kSimplifiedChineseTexts;
  if (code == "EN") {
    column = kEnglishTexts;
  } else if (code == "BIG5") {
    column = kTraditionalChineseTexts;
  }
  Texts[static_cast<int>(ELanguageText::Code)] = code;
  for (int entry = 0; entry < kColumnTextCount; ++entry) Texts[SlotOfColumnEntry(entry)] = column[entry];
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
