// What the converter takes of the library's workbook writers' lines on
// standard error.
#include "writer_errors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(WriterErrorsTest, TheWritersLinesGiveTheirMessage) {
  const struct {
    const char* Line;
    const char* Message;
  } cases[] = {
      {"[ERROR][C:/src/packager.c:1532]: Error in writing member in the zipfile",
       "Error in writing member in the zipfile"},
      {"[ERROR] workbook_close(): Zip ZIP_ERRNO error while creating xlsx file 'Z:\\out\\vlm1.tmp'. System error = No "
       "space left on device\r",
       "Zip ZIP_ERRNO error while creating xlsx file 'Z:\\out\\vlm1.tmp'. System error = No space left on device"},
      {"[WARNING]: worksheet_write_string(): String exceeds Excel's limit of 32,767 characters.",
       "String exceeds Excel's limit of 32,767 characters."},
      // The kit's own line for a save that failed outside libxlsxwriter.
      {"[ERROR] cannot write 'Z:\\full\\out.xls': Disk full.\r", "cannot write 'Z:\\full\\out.xls': Disk full."},
      // A colon inside a message is the message's own.
      {"[ERROR]: file 'a (): b'", "file 'a (): b'"},
      {"velmora-convert: warning: not the writer's", ""},
      {"ERROR without brackets", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WriterMessageOfLine(c.Line), c.Message) << c.Line;
}

TEST(WriterErrorsTest, ACaptureTakesTheWritersLinesUntilItFinishes) {
  std::vector<std::string> messages;
  {
    CWriterErrorCapture capture;
    std::fprintf(stderr, "[ERROR][workbook.c:9]: first\n");
    std::fputs("a line of someone else\n", stderr);
    std::fprintf(stderr, "[ERROR] workbook_close(): second\n");
    messages = capture.Finish();
    EXPECT_TRUE(capture.Finish().empty());
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"first", "second"}));
  // Standard error is back: a new capture takes only its own lines.
  CWriterErrorCapture later;
  std::fprintf(stderr, "[WARNING]: third\n");
  EXPECT_EQ(later.Finish(), std::vector<std::string>{"third"});
}

}  // namespace
