// A kit book for tests that records every call the caches make on it, its
// fonts and its formats, as lines like "font1.SetSize(10)". Fonts and
// formats live below 4 GiB, as the kit's do, and can be refused.
#ifndef VELMORA_TESTS_CONTEXT_RECORDING_BOOK_H_
#define VELMORA_TESTS_CONTEXT_RECORDING_BOOK_H_

#include <string>
#include <vector>

#include "kit/libxl.h"
#include "platform/low_address_arena.h"

namespace contexttest {

class CRecordingBook : public libxl::IBookT<char> {
 public:
  std::vector<std::string> Log;
  bool RefuseFonts = false;
  bool RefuseFormats = false;
  int NextNumberFormat = 164;

  void UseRgbColors(bool) override {}
  bool SetStandardFont(const char*, int) override { return true; }
  const char* GetStandardFont(int* size) const override {
    if (size != nullptr) *size = 10;
    return "Arial";
  }
  libxl::ISheetT<char>* AppendSheet(const char*, libxl::ISheetT<char>*) override { return nullptr; }
  libxl::IFontT<char>* CreateFont(libxl::IFontT<char>* init) override;
  libxl::IFormatT<char>* CreateFormat(libxl::IFormatT<char>* init) override;
  int RegisterNumberFormat(const char* text) override;
  const char* GetNumberFormatText(int) const override { return ""; }
  libxl::Color MakeColor(int red, int green, int blue) override;
  void SplitColor(libxl::Color, int*, int*, int*) const override {}
  double MakeDateSerial(int, int, int, int, int, int, int) const override { return 0; }
  int LoadPictureFile(const char*) override { return -1; }
  int LoadPictureData(const char*, unsigned) override { return -1; }
  bool Save(const char*, bool) override { return false; }
  void Destroy() override {}

  // Log lines that begin with `prefix`.
  int Count(const std::string& prefix) const;

 private:
  platform::CLowAddressArena Arena;
  int Fonts = 0;
  int Formats = 0;
};

}  // namespace contexttest

#endif  // VELMORA_TESTS_CONTEXT_RECORDING_BOOK_H_
