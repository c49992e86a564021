// --open-excel-file where the library writes the workbook under a staging
// name (output_target.h): the library would ask whether to open the staging
// file, by its name, and open it before the converter moves it to the
// output's name. So the library is not asked to offer it there, and the
// converter offers the output itself once it is at its name, as the library
// offers a workbook it writes under its own name: its question in the
// language of --language (or of the user's interface), a message box
// answered as every box is (message_answerer.h), and Yes opens the file
// through the shell.
#ifndef VELMORA_TOOLS_CONVERT_OPEN_OFFER_H_
#define VELMORA_TOOLS_CONVERT_OPEN_OFFER_H_

#include <optional>
#include <string>

#include "convert_options.h"
#include "output_target.h"

// True where the converter, not the library, offers to open the output.
bool ConverterOffersToOpen(const CConvertOptions& options, const COutputTarget& output);

// Asks whether to open `path` (UTF-8, the output as the user names it), in
// the language `language` chooses as the library's SetLanguage does, and on
// Yes opens it through the shell. False, with why, where the shell could
// not open it; true where it did, or No was answered.
bool OfferToOpen(const std::string& path, const std::optional<std::string>& language, std::string& error);

#endif  // VELMORA_TOOLS_CONVERT_OPEN_OFFER_H_
