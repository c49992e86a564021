// Answers the message boxes that a test's own thread shows, from a timer of
// that thread, so that code which asks the user can run unattended under
// Xvfb.
#ifndef VELMORA_TESTS_EXPORT_MESSAGE_BOX_ANSWERER_H_
#define VELMORA_TESTS_EXPORT_MESSAGE_BOX_ANSWERER_H_

#include <windows.h>

#include <string>

#include "message_boxes.h"

// While it lives, every message box of the thread is answered with the
// button chosen, once shown; it remembers what the boxes asked. A box is a visible
// dialog with a Yes or an OK button: the progress dialog, which has only
// Cancel, is never taken for one.
class CMessageBoxAnswerer {
 public:
  explicit CMessageBoxAnswerer(int button);
  ~CMessageBoxAnswerer();
  CMessageBoxAnswerer(const CMessageBoxAnswerer&) = delete;
  CMessageBoxAnswerer& operator=(const CMessageBoxAnswerer&) = delete;

  int Boxes = 0;
  std::string Text;  // of the last box
  std::string Caption;
  std::wstring WideText;  // the same as the user reads them
  std::wstring WideCaption;
  bool YesNo = false;         // the last box had Yes and No, and no OK
  bool OkOnly = false;        // the last box had OK alone
  bool QuestionIcon = false;  // the last box showed the question icon
  int Button;
  CMessageBoxWatch Watch;

 private:
  UINT_PTR Timer = 0;
};

#endif  // VELMORA_TESTS_EXPORT_MESSAGE_BOX_ANSWERER_H_
