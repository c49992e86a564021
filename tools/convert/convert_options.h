// The converter's command line: the output workbook, the DataWindow sources
// with their sheet names and data files, and the options that become the
// library's setter calls. Its text is UTF-8, as read from the wide command
// line: names in any script, whatever code page the process runs under.
#ifndef VELMORA_TOOLS_CONVERT_CONVERT_OPTIONS_H_
#define VELMORA_TOOLS_CONVERT_CONVERT_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

struct CConvertSource {
  std::string Path;
  std::string SheetName;    // given, or the source's base name (cut to a sheet's length in the conversion's code page)
  bool SheetGiven = false;  // by --sheet
  std::string DataPath;     // tab-separated rows replacing the source's own; empty: none
};

struct CConvertOptions {
  std::string Output;
  std::vector<CConvertSource> Sources;
  // --lib: ';'-separated folders of child DataWindows; unset, the sources'
  // own folders are searched (library_path.h).
  std::optional<std::string> LibraryPath;
  // --composite: yes through Report2Excel, no through Velmora like any
  // DataWindow; unset, a lone composite source goes through Report2Excel.
  std::optional<bool> Composite;
  bool Help = false;
  unsigned CodePage = 0;       // --codepage; 0: the sources decide
  bool WhichCodePage = false;  // print the code page the conversion needs, convert nothing
  // Setter values; unset ones are not called, so the library's defaults hold.
  std::optional<std::string> Language;
  std::optional<std::string> CompanyName;
  bool OpenExcelFile = false;
  bool ShowGridLines = false;
  bool StartColB = false;
  std::optional<bool> FreezeTitles;
  bool WriteBkColor = false;
  bool IgnoreExists = false;
  std::optional<bool> ShowProgress;
  // Not a setter: every message box is printed and answered, OK to a
  // message and this to a question (--answer-messages yes|no), so that no
  // run waits for a person.
  bool AnswerQuestionsYes = false;
};

// Reads the arguments after the program name. The output and the sources
// are the operands: the output is the first operand when it ends in .xls or
// .xlsx (letter case aside), else the last when it does, and the others are
// the sources; a command line where neither does names no output and is
// refused. --sheet and --data apply to the next source. False with the reason in error for a
// command line that does not make one conversion. Each option is one row of
// the table in convert_options.cpp (its name, how its value is read, the
// member it lands in) and one entry of the usage text.
bool ParseConvertOptions(const std::vector<std::string>& arguments, CConvertOptions& options, std::string& error);

// The sheet name a source gets when none is given: its file name without
// folder and extension.
std::string DefaultSheetName(const std::string& path);

// The command's usage text.
const char* ConvertUsage();

#endif  // VELMORA_TOOLS_CONVERT_CONVERT_OPTIONS_H_
