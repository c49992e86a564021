// Answers the message boxes the conversion shows on this thread, so that no
// run waits for a person (the display may be one that no one sees): each
// box's caption and text go to standard output in UTF-8 ("message:
// <caption>: <text>", line breaks as blanks) and the box is closed, once shown, with OK, or with
// the chosen answer when it asks a question. The boxes answered are kept, so the
// converter can say what came of them.
#ifndef VELMORA_TOOLS_CONVERT_MESSAGE_ANSWERER_H_
#define VELMORA_TOOLS_CONVERT_MESSAGE_ANSWERER_H_

#include <windows.h>

#include <string>
#include <vector>

#include "message_boxes.h"

struct CAnsweredBox {
  std::string Caption;  // UTF-8, as the text
  std::string Text;     // line breaks as blanks
  bool Question = false;
  bool AnsweredYes = false;
};

// One at a time: the timer that finds the boxes reaches the answerer of the
// process.
class CMessageAnswerer {
 public:
  explicit CMessageAnswerer(bool answerQuestionsYes);
  ~CMessageAnswerer();
  CMessageAnswerer(const CMessageAnswerer&) = delete;
  CMessageAnswerer& operator=(const CMessageAnswerer&) = delete;

  const std::vector<CAnsweredBox>& Answered() const { return Boxes; }

 private:
  static void CALLBACK Answer(HWND, UINT, UINT_PTR, DWORD);

  bool AnswerQuestionsYes;
  std::vector<CAnsweredBox> Boxes;
  UINT_PTR Timer = 0;
  CMessageBoxWatch Watch;
};

#endif  // VELMORA_TOOLS_CONVERT_MESSAGE_ANSWERER_H_
