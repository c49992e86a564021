// What the library's workbook writers say while it converts. libxlsxwriter
// (.xlsx), inside velmora.dll, reports why a file could not be written only
// as "[ERROR]..." lines on the process's standard error, and the kit says
// why any other save failed (an .xls file on a full disk, a folder that went
// away) in a line of the same form (the library's result is just -1): the
// converter takes them there and says the reason in its one result line
// instead.
#ifndef VELMORA_TOOLS_CONVERT_WRITER_ERRORS_H_
#define VELMORA_TOOLS_CONVERT_WRITER_ERRORS_H_

#include <string>
#include <vector>

// The writer's message of one of its lines ("[ERROR][file.c:12]: text",
// "[ERROR] function(): text", "[ERROR] text", "[WARNING]: text" give
// "text"), or empty for any other line.
std::string WriterMessageOfLine(const std::string& line);

// From construction until Finish (or destruction), what the process writes
// to standard error goes into a temporary file. Where that file cannot be
// made, standard error is left as it is and nothing is taken.
class CWriterErrorCapture {
 public:
  CWriterErrorCapture();
  ~CWriterErrorCapture();
  CWriterErrorCapture(const CWriterErrorCapture&) = delete;
  CWriterErrorCapture& operator=(const CWriterErrorCapture&) = delete;

  // Gives standard error back, passes on every line taken that is not the
  // writer's, and returns the writer's messages in order.
  std::vector<std::string> Finish();

 private:
  int SavedError = -1;  // the descriptor standard error had
  int Taken = -1;       // the temporary file's descriptor
};

#endif  // VELMORA_TOOLS_CONVERT_WRITER_ERRORS_H_
