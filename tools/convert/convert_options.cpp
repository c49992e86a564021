#include "convert_options.h"

#include <optional>
#include <type_traits>
#include <variant>

#include "dwsyntax/dw_text.h"
#include "platform/ansi_code_pages.h"

namespace {

bool IsWorkbookName(const std::string& path) {
  return pbrt::dwsyntax::EndsWithNoCase(path, ".xls") || pbrt::dwsyntax::EndsWithNoCase(path, ".xlsx");
}

}  // namespace

const char* ConvertUsage() {
  return "usage: velmora-convert [options] <output.xlsx|output.xls> <source.srd> [<source.srd> ...]\n"
         "       velmora-convert [options] <source.srd> [...] <output.xlsx|output.xls>\n"
         "Converts DataWindow sources (UTF-8, UTF-16LE or ANSI exports) into one workbook,\n"
         "one sheet per source, through velmora.dll. Names may be in any script; what it prints is UTF-8.\n"
         "  --lib <folders>           ';'-separated folders where the DataWindows of nested reports and\n"
         "                            drop-down columns (<name>.srd) are found, the first that has one\n"
         "                            winning (default: the folders of the sources, in the order given)\n"
         "  --sheet <name>            sheet name of the next source (default: its base name, cut to 31 bytes;\n"
         "                            a name with a character the code page lacks becomes Sheet<n>, with a\n"
         "                            warning)\n"
         "  --data <file>             rows for the next source, replacing its data block: a line per row,\n"
         "                            a tab-separated value per column; UTF-8, UTF-16 with its byte-order\n"
         "                            mark, or ANSI text of the code page\n"
         "  --composite [yes|no]      yes (or alone): one composite source through Report2Excel, a sheet per\n"
         "                            report; no: a composite on one sheet through Velmora (default: a\n"
         "                            composite given alone goes through Report2Excel, and is told)\n"
         "  --codepage <n>            the ANSI code page to convert under: 874, 932, 936, 949, 950 or\n"
         "                            1250 to 1258 (default: the one the sources' fonts or characters ask\n"
         "                            for, else 1252; the program must run under it; --data rows become\n"
         "                            text of it; the characters of sources it lacks are told)\n"
         "  --which-codepage          print the code page the conversion needs, and convert nothing\n"
         "  --language <code>         EN, BIG5 or any other code for simplified Chinese\n"
         "  --company-name <text>     caption of the progress dialog\n"
         "  --open-excel-file         offer to open the workbook when saved (by its own name, also where it\n"
         "                            is written under a staging name first)\n"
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
         "hold, a nested report whose DataWindow is not found or does not compile, a composite none of\n"
         "whose reports can become a sheet, a composite among other sources, sources that ask for\n"
         "different code pages, an output or --lib folder that the code page has no name for, or a\n"
         "program not running under the conversion's code page; 4 failed because Wine gives the\n"
         "program no window for the conversion's progress dialog.\n";
}

std::string DefaultSheetName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

namespace {

// The source the next operand names, as --sheet and --data describe it.
struct CNextSource {
  std::optional<std::string> Sheet;
  std::string Data;
};

// How an option's value is read from the command line.
enum class EOptionValue {
  None,       // a switch: giving it is its value, true
  Text,       // the next argument, as it is
  Path,       // the next argument: a file
  Folders,    // the next argument: ';'-separated folders
  YesNo,      // the next argument: yes or no
  BareIsNo,   // yes or no when the next argument is one of them, else no and the argument is left
  BareIsYes,  // the same, but yes when alone
  CodePage,   // the next argument: an ANSI code page a PowerBuilder process runs under
};

// Where an option's value lands: a member of the options, or of the source
// the next operand names.
using COptionTarget =
    std::variant<bool CConvertOptions::*, std::optional<bool> CConvertOptions::*, unsigned CConvertOptions::*,
                 std::string CConvertOptions::*, std::optional<std::string> CConvertOptions::*,
                 std::string CNextSource::*, std::optional<std::string> CNextSource::*>;

struct COption {
  const char* Name;
  EOptionValue Value;
  COptionTarget Target;
};

// Every option; ConvertUsage() tells them in the same order. A row's value
// must fit its target (checked below, when this compiles).
constexpr COption kOptions[] = {
    {"--help", EOptionValue::None, &CConvertOptions::Help},
    {"-h", EOptionValue::None, &CConvertOptions::Help},
    {"--lib", EOptionValue::Folders, &CConvertOptions::LibraryPath},
    {"--sheet", EOptionValue::Text, &CNextSource::Sheet},
    {"--data", EOptionValue::Path, &CNextSource::Data},
    {"--composite", EOptionValue::BareIsYes, &CConvertOptions::Composite},
    {"--codepage", EOptionValue::CodePage, &CConvertOptions::CodePage},
    {"--which-codepage", EOptionValue::None, &CConvertOptions::WhichCodePage},
    {"--language", EOptionValue::Text, &CConvertOptions::Language},
    {"--company-name", EOptionValue::Text, &CConvertOptions::CompanyName},
    {"--open-excel-file", EOptionValue::None, &CConvertOptions::OpenExcelFile},
    {"--show-grid-lines", EOptionValue::None, &CConvertOptions::ShowGridLines},
    {"--start-col-b", EOptionValue::None, &CConvertOptions::StartColB},
    {"--freeze-titles", EOptionValue::YesNo, &CConvertOptions::FreezeTitles},
    {"--write-bk-color", EOptionValue::None, &CConvertOptions::WriteBkColor},
    {"--ignore-exists", EOptionValue::None, &CConvertOptions::IgnoreExists},
    {"--show-progress", EOptionValue::YesNo, &CConvertOptions::ShowProgress},
    {"--answer-messages", EOptionValue::BareIsNo, &CConvertOptions::AnswerQuestionsYes},
};

// The type of value a target holds: an optional one holds its value's.
template <typename T>
struct SHeld {
  using Type = T;
};
template <typename T>
struct SHeld<std::optional<T>> {
  using Type = T;
};

template <typename Owner, typename Member>
constexpr bool HoldsReadValue(EOptionValue value, Member Owner::*) {
  using Held = typename SHeld<Member>::Type;
  switch (value) {
    case EOptionValue::None:
    case EOptionValue::YesNo:
    case EOptionValue::BareIsNo:
    case EOptionValue::BareIsYes:
      return std::is_same_v<Held, bool>;
    case EOptionValue::CodePage:
      return std::is_same_v<Held, unsigned>;
    case EOptionValue::Text:
    case EOptionValue::Path:
    case EOptionValue::Folders:
      return std::is_same_v<Held, std::string>;
  }
  return false;
}

constexpr bool EveryOptionFitsItsTarget() {
  for (const COption& option : kOptions) {
    if (!std::visit([&](auto target) { return HoldsReadValue(option.Value, target); }, option.Target)) return false;
  }
  return true;
}
static_assert(EveryOptionFitsItsTarget(), "an option's value does not fit the member it lands in");

// What the arguments fill while they are read.
struct CReading {
  CConvertOptions& Options;
  CNextSource Next;
};

template <typename Member>
Member& Place(CReading& reading, Member CConvertOptions::*target) {
  return reading.Options.*target;
}
template <typename Member>
Member& Place(CReading& reading, Member CNextSource::*target) {
  return reading.Next.*target;
}

// Puts the value read where the option's row says.
template <typename Value>
void Land(const COptionTarget& target, const Value& value, CReading& reading) {
  std::visit(
      [&](auto member) {
        auto& place = Place(reading, member);
        using Held = typename SHeld<std::remove_reference_t<decltype(place)>>::Type;
        if constexpr (std::is_same_v<Held, Value>) place = value;
      },
      target);
}

const COption* FindOption(const std::string& argument) {
  for (const COption& option : kOptions) {
    if (argument == option.Name) return &option;
  }
  return nullptr;
}

// Reads the option at arguments[at] and its value, leaving `at` on the last
// argument it took. False with the reason for a value that is missing or
// not one the option takes.
bool ReadOption(const COption& option, const std::vector<std::string>& arguments, size_t& at, CReading& reading,
                std::string& error) {
  const std::string name = option.Name;
  if (option.Value == EOptionValue::None) {
    Land(option.Target, true, reading);
    return true;
  }
  if (option.Value == EOptionValue::BareIsNo || option.Value == EOptionValue::BareIsYes) {
    // The value is optional: the bare option, of old, is its default.
    const bool given = at + 1 < arguments.size() && (arguments[at + 1] == "yes" || arguments[at + 1] == "no");
    const bool bare = option.Value == EOptionValue::BareIsYes;
    Land(option.Target, given ? arguments[++at] == "yes" : bare, reading);
    return true;
  }
  if (at + 1 >= arguments.size()) {
    error = name + " needs a value";
    return false;
  }
  const std::string& text = arguments[++at];
  switch (option.Value) {
    case EOptionValue::YesNo:
      if (text != "yes" && text != "no") {
        error = name + " takes yes or no, not \"" + text + "\"";
        return false;
      }
      Land(option.Target, text == "yes", reading);
      return true;
    case EOptionValue::CodePage: {
      unsigned codePage = 0;
      if (!platform::ParseAnsiCodePage(text, codePage)) {
        error = name + " takes " + platform::AnsiCodePageChoices() + ", not \"" + text + "\"";
        return false;
      }
      Land(option.Target, codePage, reading);
      return true;
    }
    default:
      Land(option.Target, text, reading);
      return true;
  }
}

bool IsOptionName(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-' && argument[1] == '-';
}

struct COperand {
  std::string Text;
  CNextSource Described;  // by the --sheet and --data before it
};

// The output and the sources among the operands: the output is the first
// operand when it names a workbook, else the last when it does.
bool SplitOperands(const std::vector<COperand>& operands, CConvertOptions& options, std::string& error) {
  size_t output = operands.size();
  if (!operands.empty() && IsWorkbookName(operands.front().Text)) {
    output = 0;
  } else if (!operands.empty() && IsWorkbookName(operands.back().Text)) {
    output = operands.size() - 1;
  }
  if (output == operands.size()) {
    for (const COperand& operand : operands) {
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
  if (operands[output].Described.Sheet || !operands[output].Described.Data.empty()) {
    error = "--sheet and --data belong to a source, not to the output";
    return false;
  }
  options.Output = operands[output].Text;
  for (size_t i = 0; i < operands.size(); ++i) {
    if (i == output) continue;
    const COperand& operand = operands[i];
    const std::optional<std::string>& sheet = operand.Described.Sheet;
    options.Sources.push_back(CConvertSource{operand.Text, sheet ? *sheet : DefaultSheetName(operand.Text),
                                             sheet.has_value(), operand.Described.Data});
  }
  return true;
}

}  // namespace

bool ParseConvertOptions(const std::vector<std::string>& arguments, CConvertOptions& options, std::string& error) {
  CReading reading{options, {}};
  std::vector<COperand> operands;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (const COption* option = FindOption(argument)) {
      if (!ReadOption(*option, arguments, at, reading, error)) return false;
      // Help needs nothing else, not even the rest of the command line.
      if (options.Help) return true;
    } else if (IsOptionName(argument)) {
      error = "unknown option " + argument;
      return false;
    } else {
      operands.push_back(COperand{argument, reading.Next});
      reading.Next = CNextSource();
    }
  }
  if (reading.Next.Sheet || !reading.Next.Data.empty()) {
    error = "--sheet and --data must come before the source they belong to";
    return false;
  }
  if (!SplitOperands(operands, options, error)) return false;
  if (options.Composite.value_or(false) && options.Sources.size() != 1) {
    error = "--composite converts exactly one source";
    return false;
  }
  return true;
}
