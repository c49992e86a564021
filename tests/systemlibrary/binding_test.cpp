// The binding at load, observed in processes whose module lists each case
// arranges: copies of two fake runtime modules under the runtime's file
// names, loaded before a DLL built from the same binding code as velmora.dll.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

using testsupport::ChildResult;

// Module record indexes, in the binding's order.
enum { kVm = 0, kShr = 1, kDwe = 2, kSys = 3 };

// Export sets of the fake modules: "vm" has pbstg_fee, dwDescribe and
// ot_get_next_evaled_arg; "dwe" has dwDescribe, dwFind and rt_dbg_outfile.
struct FakeModule {
  // Directory is 0 or 1, an index into BindingTest::Directories. Kind picks which fake DLL is
  // copied, while Name is all the binding sees, so the "vm" export set can sit under a PBSHR or
  // PBSYS name. With Load false the file is only copied; the engine case shows the binding then
  // loading it itself from the folder of a loaded module.
  int Directory;     // which temporary directory it goes into
  std::string Name;  // file name there
  std::string Kind;  // "vm" or "dwe"
  bool Load;         // loaded by the probe before the binding
};

// One "module" line of the report: LoadedHere is 1 where the binding loaded the module itself,
// Version 0 where the file name carries no number, and File "-" where no module was taken.
struct ModuleRecord {
  bool Found = false;
  int LoadedHere = 0;
  long Version = 0;
  std::string File;
  std::string Path;
  std::string PathCopy;
};

// Bound starts at -1, so a probe that prints no "bound" line does not pass for zero bound entry
// points. RecordsPresent stays false when no valid module line came, as after "records gone".
struct BindingReport {
  std::string Output;
  bool RecordsPresent = false;
  ModuleRecord Modules[4];
  std::map<std::string, std::string> EntryModule;  // entry name -> module file
  int Bound = -1;
};

// Paths are compared with both sides folded to lower case, so the check does not depend on the
// letter case the path is reported in.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The value after " key=" up to the next space, or empty when the key is absent; for " found=1
// loaded_here=0" and "found" it gives "1". A value holding a space is cut at it.
std::string Field(const std::string& line, const std::string& key) {
  const std::string tag = " " + key + "=";
  size_t start = line.find(tag);
  if (start == std::string::npos) return std::string();
  start += tag.size();
  size_t end = line.find(' ', start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The trailing '\r' is dropped so the last field of a CRLF-ended line compares equal. Module
// indexes outside 0..3 are skipped so they cannot write past Modules, and a repeated entry name
// keeps the last line's module.
BindingReport Parse(const std::string& output) {
  BindingReport report;
  report.Output = output;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "module") {
      int index = -1;
      words >> index;
      if (index < 0 || index > 3) continue;
      report.RecordsPresent = true;
      ModuleRecord& record = report.Modules[index];
      record.Found = Field(line, "found") == "1";
      record.LoadedHere = std::atoi(Field(line, "loaded_here").c_str());
      record.Version = std::atol(Field(line, "version").c_str());
      record.File = Field(line, "file");
      record.Path = Field(line, "path");
      record.PathCopy = Field(line, "copy");
    } else if (kind == "entry") {
      std::string name, module;
      words >> name >> module;
      report.EntryModule[name] = module;
    } else if (kind == "bound") {
      words >> report.Bound;
    }
  }
  return report;
}

// Each test gets two fresh temporary folders, so files with the same prefix can sit in different
// folders, as the replacement case needs; TearDown removes both.
class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::string& directory : Directories) {
      directory = testsupport::MakeTempDirectory();
      ASSERT_FALSE(directory.empty());
    }
  }
  void TearDown() override {
    for (const std::string& directory : Directories) testsupport::RemoveTree(directory);
  }

  // Copies the modules into place and runs the probe with those to load.
  BindingReport Run(const std::vector<FakeModule>& modules) {
    const std::string bin = testsupport::ProgramDirectory();
    std::vector<std::string> toLoad;
    for (const FakeModule& module : modules) {
      const std::string source = bin + "fake_runtime_" + module.Kind + ".dll";
      const std::string target = Directories[module.Directory] + module.Name;
      EXPECT_TRUE(CopyFileA(source.c_str(), target.c_str(), FALSE)) << target;
      // Only modules marked Load are handed to the probe, in the order given, and the probe loads
      // them in that order before the binding DLL.
      if (module.Load) toLoad.push_back(target);
    }
    // A child process gives each case a fresh module list and a fresh binding at load.
    ChildResult child = testsupport::RunChild(bin + "binding_probe.exe", toLoad);
    EXPECT_TRUE(child.Started);
    // A non-zero exit means a listed module (2) or the probe DLL (3) failed to load, or the report
    // export was missing (4).
    EXPECT_EQ(child.ExitCode, 0u) << child.Output;
    return Parse(child.Output);
  }

  std::string Dir(int index) const { return Directories[index]; }

  std::string Directories[2];
};

// Overlapping matches count too, as each search resumes one character after the last hit.
int CountOccurrences(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// The probe loaded pbvm90.dll itself, so LoadedHere is 0; PBDWE90.DLL was only copied beside it,
// and the binding loading it from the vm's folder gives LoadedHere 1 and a path in Dir(0).
TEST_F(BindingTest, LowerCaseVmIsRecognisedAndLoadsTheEngineFromItsDirectory) {
  BindingReport r = Run({{0, "pbvm90.dll", "vm", true}, {0, "PBDWE90.DLL", "dwe", false}});
  ASSERT_TRUE(r.RecordsPresent) << r.Output;
  EXPECT_TRUE(r.Modules[kVm].Found);
  EXPECT_EQ(r.Modules[kVm].Version, 90);
  EXPECT_EQ(r.Modules[kVm].File, "pbvm90.dll");
  EXPECT_EQ(r.Modules[kVm].LoadedHere, 0);
  EXPECT_TRUE(r.Modules[kDwe].Found);
  EXPECT_EQ(r.Modules[kDwe].LoadedHere, 1);
  EXPECT_EQ(r.Modules[kDwe].Version, 0);
  EXPECT_EQ(Lower(r.Modules[kDwe].Path), Lower(Dir(0) + "PBDWE90.DLL"));
  EXPECT_EQ(r.Modules[kDwe].PathCopy, r.Modules[kDwe].Path);
  EXPECT_EQ(r.Modules[kVm].PathCopy, r.Modules[kVm].Path);
  EXPECT_EQ(r.EntryModule["dwFind"], "PBDWE90.DLL");
  EXPECT_EQ(CountOccurrences(r.Output, "get version fail"), 0) << r.Output;
}

// PBVM.DLL carries no version number: the binding prints "get version fail" exactly once and still
// finds PBDWE.DLL, unnumbered, beside it.
TEST_F(BindingTest, UnversionedVmReportsAndTriesTheUnversionedEngine) {
  BindingReport r = Run({{0, "PBVM.DLL", "vm", true}, {0, "PBDWE.DLL", "dwe", false}});
  EXPECT_EQ(CountOccurrences(r.Output, "get version fail"), 1) << r.Output;
  ASSERT_TRUE(r.RecordsPresent) << r.Output;
  EXPECT_EQ(r.Modules[kVm].Version, 0);
  EXPECT_EQ(r.Modules[kDwe].LoadedHere, 1);
  EXPECT_EQ(Lower(r.Modules[kDwe].Path), Lower(Dir(0) + "PBDWE.DLL"));
  EXPECT_EQ(r.EntryModule["rt_dbg_outfile"], "PBDWE.DLL");
}

// "PBSHR100" yields 100, not 10. A vm-kind file under the PBSHR name fills the shared record, and
// pbstg_fee binds from it.
TEST_F(BindingTest, VersionIsTheWholeNumberAfterThePrefix) {
  BindingReport r = Run({{0, "PBSHR100.DLL", "vm", true}});
  ASSERT_TRUE(r.RecordsPresent) << r.Output;
  EXPECT_TRUE(r.Modules[kShr].Found);
  EXPECT_EQ(r.Modules[kShr].Version, 100);
  EXPECT_FALSE(r.Modules[kVm].Found);
  EXPECT_EQ(r.EntryModule["pbstg_fee"], "PBSHR100.DLL");
}

// A loaded module named .EXE gets no record, so nothing binds.
TEST_F(BindingTest, ModuleWithoutDllInItsNameIsNotTaken) {
  BindingReport r = Run({{0, "PBVM90.EXE", "vm", true}});
  ASSERT_TRUE(r.RecordsPresent) << r.Output;
  EXPECT_FALSE(r.Modules[kVm].Found);
  EXPECT_EQ(r.Modules[kVm].File, "-");
  EXPECT_EQ(r.Bound, 0) << r.Output;
}

// Both PBSYS files are loaded, from different folders, and the later one (100, dwe set) fills the
// record. pbstg_fee exists only in the vm set of the 90 file, so its absence shows the replaced
// module is not searched.
TEST_F(BindingTest, LaterModuleWithTheSamePrefixReplacesTheEarlierOne) {
  BindingReport r = Run({{0, "PBSYS90.DLL", "vm", true}, {1, "PBSYS100.DLL", "dwe", true}});
  ASSERT_TRUE(r.RecordsPresent) << r.Output;
  EXPECT_EQ(r.Modules[kSys].Version, 100);
  EXPECT_EQ(Lower(r.Modules[kSys].Path), Lower(Dir(1) + "PBSYS100.DLL"));
  EXPECT_EQ(r.EntryModule["dwFind"], "PBSYS100.DLL");
  // The replaced module takes no part in the resolution.
  EXPECT_EQ(r.EntryModule.count("pbstg_fee"), 0u) << r.Output;
}

// Which module gives a name that several export: the first of PBVM, PBSHR,
// PBDWE and PBSYS, whatever the order in which they were loaded.
struct PrecedenceCase {
  const char* Label;
  std::vector<FakeModule> Modules;
  std::map<std::string, std::string> Expected;  // entry -> module file, "" = unbound
  // The number of bound rows expected. The vm set (pbstg_fee, dwDescribe, ot_get_next_evaled_arg)
  // and the dwe set (dwDescribe, dwFind, rt_dbg_outfile) share one name, giving 5.
  int Bound;
};

// gtest prints a case by its label rather than the struct's bytes.
void PrintTo(const PrecedenceCase& c, std::ostream* os) { *os << c.Label; }

class BindingPrecedenceTest : public BindingTest, public ::testing::WithParamInterface<PrecedenceCase> {};

// Each case loads the module that ranks later in binding order first, so a resolution by load
// order would fail it.
TEST_P(BindingPrecedenceTest, FirstModuleInBindingOrderWins) {
  const PrecedenceCase& c = GetParam();
  BindingReport r = Run(c.Modules);
  for (const auto& [entry, module] : c.Expected) {
    if (module.empty()) {
      EXPECT_EQ(r.EntryModule.count(entry), 0u) << entry << "\n" << r.Output;
    } else {
      EXPECT_EQ(r.EntryModule[entry], module) << entry << "\n" << r.Output;
    }
  }
  EXPECT_EQ(r.Bound, c.Bound) << r.Output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindingPrecedenceTest,
    ::testing::Values(PrecedenceCase{"VmBeforeEngine",
                                     {{0, "PBDWE90.DLL", "dwe", true}, {0, "PBVM90.DLL", "vm", true}},
                                     {{"dwDescribe", "PBVM90.DLL"},
                                      {"pbstg_fee", "PBVM90.DLL"},
                                      {"dwFind", "PBDWE90.DLL"},
                                      {"rt_dbg_outfile", "PBDWE90.DLL"},
                                      {"dwModify", ""}},
                                     5},
                      PrecedenceCase{"SharedBeforeEngine",
                                     {{0, "PBDWE90.DLL", "dwe", true}, {0, "PBSHR90.DLL", "vm", true}},
                                     {{"dwDescribe", "PBSHR90.DLL"}, {"dwFind", "PBDWE90.DLL"}},
                                     5},
                      PrecedenceCase{"EngineBeforeSystem",
                                     {{0, "PBSYS90.DLL", "vm", true}, {0, "PBDWE90.DLL", "dwe", true}},
                                     {{"dwDescribe", "PBDWE90.DLL"}, {"pbstg_fee", "PBSYS90.DLL"}},
                                     5}),
    [](const ::testing::TestParamInfo<PrecedenceCase>& info) { return std::string(info.param.Label); });

// With no module given, the probe still prints four records, none found. There is no version
// message and 0 bound.
TEST_F(BindingTest, WithoutRuntimeModulesEveryEntryPointStaysNull) {
  BindingReport r = Run({});
  ASSERT_TRUE(r.RecordsPresent) << r.Output;
  for (const ModuleRecord& record : r.Modules) EXPECT_FALSE(record.Found);
  EXPECT_EQ(r.Bound, 0) << r.Output;
  EXPECT_EQ(CountOccurrences(r.Output, "get version fail"), 0) << r.Output;
}

}  // namespace
