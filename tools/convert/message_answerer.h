// Answers the message boxes the conversion shows on this thread, so that a
// script can run the converter unattended: each box's caption and text go to
// standard output ("message: <caption>: <text>", line breaks as blanks) and
// the box is closed with OK, or with No when it asks a question.
#ifndef VELMORA_TOOLS_CONVERT_MESSAGE_ANSWERER_H_
#define VELMORA_TOOLS_CONVERT_MESSAGE_ANSWERER_H_

#include <windows.h>

class CMessageAnswerer {
 public:
  CMessageAnswerer();
  ~CMessageAnswerer();
  CMessageAnswerer(const CMessageAnswerer&) = delete;
  CMessageAnswerer& operator=(const CMessageAnswerer&) = delete;

 private:
  UINT_PTR Timer = 0;
};

#endif  // VELMORA_TOOLS_CONVERT_MESSAGE_ANSWERER_H_
