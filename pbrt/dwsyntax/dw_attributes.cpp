#include "dwsyntax/dw_attributes.h"

#include <algorithm>
#include <utility>

namespace pbrt::dwsyntax {

CDwAttributeValue CDwAttributeValue::MakeBare(std::string text) {
  CDwAttributeValue value;
  value.ValueKind = EKind::Bare;
  value.Text = std::move(text);
  return value;
}

CDwAttributeValue CDwAttributeValue::MakeQuoted(std::string text, char quote) {
  CDwAttributeValue value;
  value.ValueKind = EKind::Quoted;
  value.Quote = quote;
  value.Text = std::move(text);
  return value;
}

CDwAttributeValue CDwAttributeValue::MakeList(std::vector<CDwItem> items) {
  CDwAttributeValue value;
  value.ValueKind = EKind::List;
  value.Items = std::move(items);
  return value;
}

bool operator==(const CDwAttributeValue& a, const CDwAttributeValue& b) {
  if (a.IsList() != b.IsList()) return false;
  if (!a.IsList()) return a.Text == b.Text;
  return a.Items == b.Items;
}

bool operator!=(const CDwAttributeValue& a, const CDwAttributeValue& b) { return !(a == b); }

bool operator==(const CDwItem& a, const CDwItem& b) { return a.Name == b.Name && a.Value == b.Value; }

void AppendQuotedText(std::string_view text, char quote, std::string& out, const CDwLeadBytes& lead) {
  out += quote;
  const bool dbcs = lead.Any();
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (dbcs && lead.IsLead(c) && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x40) {
      out += c;
      out += text[++i];
      continue;
    }
    switch (c) {
      case '~':
        out += "~~";
        break;
      case '\t':
        out += "~t";
        break;
      case '\r':
        out += "~r";
        break;
      case '\n':
        out += "~n";
        break;
      default:
        if (c == quote) out += '~';
        out += c;
    }
  }
  out += quote;
}

const CDwAttributeValue* CDwAttributes::Find(std::string_view name) const {
  for (const CDwItem& item : List) {
    if (!item.Name.empty() && EqualsNoCase(item.Name, name)) return &item.Value;
  }
  return nullptr;
}

CDwAttributeValue* CDwAttributes::Find(std::string_view name) {
  return const_cast<CDwAttributeValue*>(static_cast<const CDwAttributes*>(this)->Find(name));
}

std::string_view CDwAttributes::Text(std::string_view name, std::string_view fallback) const {
  const CDwAttributeValue* value = Find(name);
  if (value == nullptr || value->IsList()) return fallback;
  return value->Text;
}

void CDwAttributes::Set(std::string_view name, CDwAttributeValue value) {
  if (CDwAttributeValue* existing = Find(name)) {
    *existing = std::move(value);
    return;
  }
  List.push_back(CDwItem{std::string(name), std::move(value)});
}

bool CDwAttributes::Remove(std::string_view name) {
  auto end = std::remove_if(List.begin(), List.end(),
                            [&](const CDwItem& item) { return !item.Name.empty() && EqualsNoCase(item.Name, name); });
  bool removed = end != List.end();
  List.erase(end, List.end());
  return removed;
}

bool operator==(const CDwAttributes& a, const CDwAttributes& b) {
  if (a.Items() == b.Items()) return true;
  if (a.Items().size() != b.Items().size()) return false;
  // The order of attributes is presentation (writers move name= first):
  // compare them sorted by name, keeping equal names in their order.
  auto sorted = [](const CDwAttributes& attributes) {
    std::vector<std::pair<std::string, const CDwItem*>> items;
    for (const CDwItem& item : attributes.Items()) items.emplace_back(ToLowerAscii(item.Name), &item);
    std::stable_sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return items;
  };
  auto left = sorted(a);
  auto right = sorted(b);
  for (size_t i = 0; i < left.size(); ++i) {
    if (!(*left[i].second == *right[i].second)) return false;
  }
  return true;
}
bool operator!=(const CDwAttributes& a, const CDwAttributes& b) { return !(a == b); }

}  // namespace pbrt::dwsyntax
