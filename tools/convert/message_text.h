// Pieces of what the converter says: UTF-8 lines made of lists and of the
// runtime's answers.
#ifndef VELMORA_TOOLS_CONVERT_MESSAGE_TEXT_H_
#define VELMORA_TOOLS_CONVERT_MESSAGE_TEXT_H_

#include <string>
#include <vector>

// The parts in order, `separator` between each two.
std::string Joined(const std::vector<std::string>& parts, const char* separator);

// Text the runtime answers (a name, a property's value, a compiler's
// message), which is of the process's code page, in UTF-8.
std::string ShownAnswer(const std::string& answer);

#endif  // VELMORA_TOOLS_CONVERT_MESSAGE_TEXT_H_
