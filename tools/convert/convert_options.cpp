#include "convert_options.h"

#include <windows.h>

#include <cctype>

#include "platform/ansi_code_pages.h"

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    const unsigned char a = static_cast<unsigned char>(text[text.size() - suffix.size() + i]);
    if (std::tolower(a) != static_cast<unsigned char>(suffix[i])) return false;
  }
  return true;
}

bool IsWorkbookName(const std::string& path) { return EndsWithNoCase(path, ".xls") || EndsWithNoCase(path, ".xlsx"); }

bool ReadYesNo(const std::string& option, const std::string& value, bool& result, std::string& error) {
  if (value == "yes") {
    result = true;
  } else if (value == "no") {
    result = false;
  } else {
    error = option + " takes yes or no, not \"" + value + "\"";
    return false;
  }
  return true;
}

}  // namespace

const char* ConvertUsage() {
  return "usage: velmora-convert [options] <output.xlsx|output.xls> <source.srd> [<source.srd> ...]\n"
         "       velmora-convert [options] <source.srd> [...] <output.xlsx|output.xls>\n"
         "Converts DataWindow sources (UTF-8, UTF-16LE or ANSI exports) into one workbook,\n"
         "one sheet per source, through velmora.dll.\n"
         "  --lib <folders>           ';'-separated folders where child DataWindows (<name>.srd) are found\n"
         "  --sheet <name>            sheet name of the next source (default: its base name, cut to 31 bytes)\n"
         "  --data <file>             rows for the next source, replacing its data block: a line per row,\n"
         "                            a tab-separated value per column; UTF-8, UTF-16 with its byte-order\n"
         "                            mark, or ANSI text of the code page\n"
         "  --composite               one composite source through Report2Excel\n"
         "  --codepage <n>            the ANSI code page to convert under: 874, 932, 936, 949, 950 or\n"
         "                            1250 to 1258 (default: the one the sources' fonts or characters ask\n"
         "                            for, else 1252; the program must run under it; --data rows become\n"
         "                            text of it; the characters of sources it lacks are told)\n"
         "  --which-codepage          print the code page the conversion needs, and convert nothing\n"
         "  --language <code>         EN, BIG5 or any other code for simplified Chinese\n"
         "  --company-name <text>     caption of the progress dialog\n"
         "  --open-excel-file         offer to open the workbook when saved\n"
         "  --show-grid-lines         show the sheets' grid lines\n"
         "  --start-col-b             start the data in column B\n"
         "  --freeze-titles yes|no    freeze the panes below the title rows (default yes)\n"
         "  --write-bk-color          write background colours\n"
         "  --ignore-exists           overwrite an existing workbook without asking\n"
         "  --show-progress yes|no    show the progress dialog (default yes)\n"
         "  --answer-messages yes|no  the answer to the library's questions (default no); every message\n"
         "                            box is printed and answered at once, OK to the others\n"
         "Exit status: 0 saved, 1 cancelled, 2 failed (the last line says why), 3 usage or refused\n"
         "before converting: an output that is a DataWindow source, sheet names a workbook cannot\n"
         "hold, a composite's reports not found, sources that ask for different code pages, or a\n"
         "program not running under the conversion's code page.\n";
}

std::string DefaultSheetName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  size_t cut = 0;
  while (cut < name.size()) {
    const size_t width = IsDBCSLeadByte(static_cast<BYTE>(name[cut])) && cut + 1 < name.size() ? 2 : 1;
    if (cut + width > 31) break;
    cut += width;
  }
  return name.substr(0, cut);
}

bool ParseConvertOptions(const std::vector<std::string>& arguments, CConvertOptions& options, std::string& error) {
  struct Operand {
    std::string Text;
    std::optional<std::string> Sheet;
    std::string Data;
  };
  std::vector<Operand> operands;
  std::optional<std::string> nextSheet;
  std::string nextData;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        error = argument + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (argument == "--help" || argument == "-h") {
      options.Help = true;
      return true;
    } else if (argument == "--lib") {
      if (!value(options.LibraryPath)) return false;
    } else if (argument == "--sheet") {
      if (!value(text)) return false;
      nextSheet = text;
    } else if (argument == "--data") {
      if (!value(nextData)) return false;
    } else if (argument == "--composite") {
      options.Composite = true;
    } else if (argument == "--codepage") {
      if (!value(text)) return false;
      if (!platform::ParseAnsiCodePage(text, options.CodePage)) {
        error = "--codepage takes " + std::string(platform::AnsiCodePageChoices()) + ", not \"" + text + "\"";
        return false;
      }
    } else if (argument == "--which-codepage") {
      options.WhichCodePage = true;
    } else if (argument == "--language") {
      if (!value(text)) return false;
      options.Language = text;
    } else if (argument == "--company-name") {
      if (!value(text)) return false;
      options.CompanyName = text;
    } else if (argument == "--open-excel-file") {
      options.OpenExcelFile = true;
    } else if (argument == "--show-grid-lines") {
      options.ShowGridLines = true;
    } else if (argument == "--start-col-b") {
      options.StartColB = true;
    } else if (argument == "--freeze-titles" || argument == "--show-progress") {
      bool flag = false;
      if (!value(text) || !ReadYesNo(argument, text, flag, error)) return false;
      (argument == "--freeze-titles" ? options.FreezeTitles : options.ShowProgress) = flag;
    } else if (argument == "--write-bk-color") {
      options.WriteBkColor = true;
    } else if (argument == "--ignore-exists") {
      options.IgnoreExists = true;
    } else if (argument == "--answer-messages") {
      // The value is optional: the bare option, of old, answers No.
      if (i + 1 < arguments.size() && (arguments[i + 1] == "yes" || arguments[i + 1] == "no")) {
        options.AnswerQuestionsYes = arguments[++i] == "yes";
      } else {
        options.AnswerQuestionsYes = false;
      }
    } else if (argument.size() > 1 && argument[0] == '-' && argument[1] == '-') {
      error = "unknown option " + argument;
      return false;
    } else {
      operands.push_back(Operand{argument, nextSheet, nextData});
      nextSheet.reset();
      nextData.clear();
    }
  }
  if (nextSheet || !nextData.empty()) {
    error = "--sheet and --data must come before the source they belong to";
    return false;
  }
  // The output: the first operand when it names a workbook, else the last
  // when it does.
  size_t output = operands.size();
  if (!operands.empty() && IsWorkbookName(operands.front().Text)) {
    output = 0;
  } else if (!operands.empty() && IsWorkbookName(operands.back().Text)) {
    output = operands.size() - 1;
  }
  if (output == operands.size()) {
    for (const Operand& operand : operands) {
      if (IsWorkbookName(operand.Text)) {
        error = "the output workbook comes first or last, not between the sources: " + operand.Text;
        return false;
      }
    }
    error = "an output ending in .xls or .xlsx is needed, first or last; no operand ends so";
    return false;
  }
  if (operands.size() < 2) {
    error = "at least one DataWindow source is needed besides the output " + operands[output].Text;
    return false;
  }
  if (operands[output].Sheet || !operands[output].Data.empty()) {
    error = "--sheet and --data belong to a source, not to the output";
    return false;
  }
  options.Output = operands[output].Text;
  for (size_t i = 0; i < operands.size(); ++i) {
    if (i == output) continue;
    const Operand& operand = operands[i];
    options.Sources.push_back(CConvertSource{operand.Text,
                                             operand.Sheet ? *operand.Sheet : DefaultSheetName(operand.Text),
                                             operand.Sheet.has_value(), operand.Data});
  }
  if (options.Composite && options.Sources.size() != 1) {
    error = "--composite converts exactly one source";
    return false;
  }
  return true;
}
