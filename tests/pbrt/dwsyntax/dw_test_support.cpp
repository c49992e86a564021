#include "pbrt/dwsyntax/dw_test_support.h"

#include <cctype>
#include <cstdio>

namespace dwsyntax_test {

using pbrt::dwsyntax::CDwAttributes;
using pbrt::dwsyntax::CDwAttributeValue;
using pbrt::dwsyntax::CDwModel;

std::string WithDataWindow(const std::string& body) { return "release 9;\r\ndatawindow(units=0 )\r\n" + body; }

namespace {

std::string TextOf(const CDwAttributes& attributes, const std::string& name) {
  const CDwAttributeValue* value = attributes.Find(name);
  if (value == nullptr) return "<missing>";
  if (value->IsList()) return "<list>";
  return value->Text;
}

}  // namespace

std::string Lookup(const CDwModel& model, const std::string& path) {
  auto split = [&](const std::string& rest, std::string& owner, std::string& attribute) {
    // Band names hold dots; the owner ends at the first dot after any "]" or level number.
    size_t dot = rest.find('.');
    for (const char* prefix : {"tree.level.", "header.", "trailer."}) {
      size_t length = std::string(prefix).size();
      if (rest.compare(0, length, prefix) == 0 && length < rest.size() && std::isdigit(rest[length])) {
        dot = rest.find('.', length);
      }
    }
    owner = rest.substr(0, dot);
    attribute = dot == std::string::npos ? "" : rest.substr(dot + 1);
  };
  std::string owner, attribute;
  if (path.compare(0, 5, "band:") == 0) {
    split(path.substr(5), owner, attribute);
    int band = model.FindBand(owner);
    return band < 0 ? "<missing>" : TextOf(model.Bands[band].Attributes, attribute);
  }
  if (path.compare(0, 4, "col:") == 0) {
    split(path.substr(4), owner, attribute);
    int column = model.FindColumn(owner);
    return column < 0 ? "<missing>" : TextOf(model.Table.Columns[column].Attributes, attribute);
  }
  split(path, owner, attribute);
  if (owner == "datawindow") return TextOf(model.DataWindow, attribute);
  if (owner == "table") return TextOf(model.Table.Attributes, attribute);
  int object = model.FindObject(owner);
  return object < 0 ? "<missing>" : TextOf(model.Objects[object].Attributes, attribute);
}

const std::vector<std::string>& FixtureNames() {
  static const std::vector<std::string> kNames = {"employee_grid.srd",
                                                  "order_tabular.srd",
                                                  "customer_freeform.srd",
                                                  "dept_salary_group.srd",
                                                  "product_nup.srd",
                                                  "sales_crosstab.srd",
                                                  "composite_orders_report.srd",
                                                  "composite_child_customers.srd",
                                                  "composite_child_sales.srd",
                                                  "sales_graph.srd",
                                                  "dept_tree.srd",
                                                  "customer_label.srd",
                                                  "code_tables.srd",
                                                  "d_dept_list.srd",
                                                  "d_region_list.srd",
                                                  "sales_crosstab_source.srd"};
  return kNames;
}

const std::vector<std::string>& WorkingStoreNames() {
  static const std::vector<std::string> kNames = {
      "working_stores/font_store.srd",        "working_stores/num_format_store.srd",
      "working_stores/cell_format_store.srd", "working_stores/font_metrics_store.srd",
      "working_stores/grid_column_store.srd", "working_stores/page_break_store.srd",
      "working_stores/band_row_store.srd",    "working_stores/report_order_store.srd"};
  return kNames;
}

std::string FixturePath(const std::string& name) { return std::string(VELMORA_FIXTURES_DIR) + "/" + name; }

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  char buffer[65536];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  std::fclose(file);
  return bytes;
}

}  // namespace dwsyntax_test
