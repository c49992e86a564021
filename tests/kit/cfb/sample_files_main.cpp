// Writes the compound files that check_with_olefile.py reads back with a
// reader we did not write. Usage: cfb_sample_files <output directory>
#include <cstdio>
#include <string>
#include <vector>

#include "cfb/compound_file_writer.h"

namespace {

// The same bytes check_with_olefile.py expects.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 9));
  return data;
}

struct Stream {
  const char16_t* Name;
  std::size_t Size;
};

bool Write(const std::string& dir, const char* file, std::initializer_list<Stream> streams) {
  kit::cfb::CCompoundFileWriter writer;
  std::uint8_t seed = 0;
  for (const Stream& s : streams) {
    if (!writer.AddStream(s.Name, Pattern(s.Size, seed++))) return false;
  }
  if (writer.WriteToFile(dir + file)) return true;
  std::fprintf(stderr, "cannot write %s\n", file);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string dir = argv[1];
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  const bool ok = Write(dir, "tiny.cfb", {{u"Workbook", 100}}) &&
                  Write(dir, "under_cutoff.cfb", {{u"Workbook", 4095}}) &&
                  Write(dir, "at_cutoff.cfb", {{u"Workbook", 4096}}) &&
                  Write(dir, "empty.cfb", {{u"Workbook", 0}}) &&
                  Write(dir, "several.cfb",
                        {{u"Workbook", 5000}, {u"\x05SummaryInformation", 300}, {u"Small", 64}, {u"Empty", 0},
                         {u"Middle", 4097}}) &&
                  Write(dir, "difat.cfb", {{u"Workbook", 8u * 1024 * 1024 + 3}}) &&
                  Write(dir, "two_difat_sectors.cfb", {{u"Workbook", 16u * 1024 * 1024}});
  return ok ? 0 : 1;
}
