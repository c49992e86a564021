// The texts the library shows to the user, in English, traditional Chinese
// or simplified Chinese: dialog font and captions, message-box captions,
// questions and messages, and the words of the remaining-time line.
//
// Texts are narrow strings of the process's ANSI code page, handed to the
// system's ANSI functions. Each language's texts are held in the code page
// of the systems that choose it (traditional Chinese 950, simplified Chinese
// 936, English ASCII) and converted when the language is chosen, so they
// read right wherever the process's code page holds their characters; a
// character it lacks comes out as the system's conversion gives it.
#ifndef VELMORA_EXPORT_LANGUAGE_TEXTS_H_
#define VELMORA_EXPORT_LANGUAGE_TEXTS_H_

#include <windows.h>

#include <array>
#include <string>

// The slots of the table, in table order.
enum class ELanguageText {
  Code,        // the language code, upper-cased
  DialogFont,  // face of the progress dialog's font
  BitmapPath,  // resource path of the dialog's picture; the same in every language
  OkCaption,   // filled, shown nowhere
  CancelCaption,
  WarningCaption,
  TipsCaption,
  WorkingText,          // the progress dialog's line above the bar
  FileExistsQuestion,   // holds one %s: the file name
  CannotCreateMessage,  // holds one %s: the file name
  OpenFileQuestion,     // holds one %s: the file name
  ExcelMissingMessage,  // filled, shown nowhere
  CancelQuestion,
  HourWord,
  HoursWord,
  MinuteWord,
  MinutesWord,
  SecondWord,
  SecondsWord,
  RemainingPrefix,        // starts the remaining-time line
  TooManyRowsMessage,     // holds one %s: the file name
  TooManyColumnsMessage,  // holds one %s: the file name
};

constexpr int kLanguageTextCount = 22;

// The table of one language. A new table has every text empty except
// BitmapPath; SetLanguage fills the rest.
class CLanguageTexts {
 public:
  CLanguageTexts();

  // Chooses the language by its code, letter case ignored: "EN" English,
  // "BIG5" traditional Chinese, any other simplified Chinese. An empty code
  // takes the user's interface language (LanguageCodeForUiLanguage). Code
  // becomes the upper-cased code chosen.
  void SetLanguage(std::string code);

  const std::string& Get(ELanguageText slot) const { return Texts[static_cast<int>(slot)]; }

 private:
  std::array<std::string, kLanguageTextCount> Texts;
};

// The language code for a Windows user-interface language: 0x0404 and 0x0C04
// (Taiwan, Hong Kong) "BIG5", 0x0804 (PRC) "CN", any other "EN".
const char* LanguageCodeForUiLanguage(LANGID language);

// Longest text FormatMessageText returns, in bytes.
constexpr std::size_t kMaxMessageBytes = 511;

// The format with argument put in place of its first "%s". The argument is
// copied as it is, never read as a format, so a file name holding '%' comes
// out unchanged. A result longer than kMaxMessageBytes keeps every byte of
// the format and loses the middle of the argument instead, marked by "...",
// so a question about a very long file name still shows the question;
// nothing is cut inside a double-byte character of the ANSI code page.
std::string FormatMessageText(const std::string& format, const std::string& argument);

#endif  // VELMORA_EXPORT_LANGUAGE_TEXTS_H_
