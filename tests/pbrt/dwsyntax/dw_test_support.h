// Helpers of the DataWindow syntax tests.
#ifndef VELMORA_TESTS_PBRT_DWSYNTAX_DW_TEST_SUPPORT_H_
#define VELMORA_TESTS_PBRT_DWSYNTAX_DW_TEST_SUPPORT_H_

#include <string>
#include <vector>

#include "dwsyntax/dw_model.h"

namespace dwsyntax_test {

// "release 9;\r\ndatawindow(units=0 )\r\n" + body.
std::string WithDataWindow(const std::string& body);

// The scalar text at a path, or "<missing>" / "<list>":
//   "datawindow.<attr>", "table.<attr>", "band:<band>.<attr>",
//   "col:<column>.<attr>", "<object>.<attr>".
std::string Lookup(const pbrt::dwsyntax::CDwModel& model, const std::string& path);

// The realistic sources of tests/fixtures/ (file names).
const std::vector<std::string>& FixtureNames();
// The eight working-store syntaxes (file names under working_stores/).
const std::vector<std::string>& WorkingStoreNames();
std::string FixturePath(const std::string& name);
// The raw bytes of a fixture file.
std::string ReadBytes(const std::string& path);

}  // namespace dwsyntax_test

#endif  // VELMORA_TESTS_PBRT_DWSYNTAX_DW_TEST_SUPPORT_H_
