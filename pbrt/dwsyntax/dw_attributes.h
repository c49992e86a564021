// Attribute values of DataWindow source and the ordered attribute lists that
// hold them.
//
// A value is a scalar (bare word or quoted text, tilde escapes already
// resolved) or a parenthesised list whose entries are named attributes
// (`column=(type=long name=x)`) or plain values (`by=("a", "b")`). Attribute
// names keep their spelling; lookups ignore ASCII letter case, because the
// runtime's property keywords do.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_ATTRIBUTES_H_
#define VELMORA_PBRT_DWSYNTAX_DW_ATTRIBUTES_H_

#include <string>
#include <string_view>
#include <vector>

#include "dwsyntax/dw_lead_bytes.h"
#include "dwsyntax/dw_text.h"

namespace pbrt::dwsyntax {

struct CDwItem;

struct CDwAttributeValue {
  enum class EKind : unsigned char { Bare, Quoted, List };

  EKind ValueKind = EKind::Bare;
  char Quote = '"';            // the quote it was written with (Quoted only)
  std::string Text;            // Bare and Quoted
  std::vector<CDwItem> Items;  // List

  static CDwAttributeValue MakeBare(std::string text);
  static CDwAttributeValue MakeQuoted(std::string text, char quote = '"');
  static CDwAttributeValue MakeList(std::vector<CDwItem> items);

  bool IsList() const { return ValueKind == EKind::List; }
};

// A list entry: a named attribute, or a plain value when Name is empty.
struct CDwItem {
  std::string Name;
  CDwAttributeValue Value;
};

// Scalars compare by text alone (`height=0` equals `height="0"`), lists by
// their entries in order.
bool operator==(const CDwAttributeValue& a, const CDwAttributeValue& b);
bool operator!=(const CDwAttributeValue& a, const CDwAttributeValue& b);
bool operator==(const CDwItem& a, const CDwItem& b);

// Appends `text` in `quote`s with the tilde escapes that read back to it:
// ~~, ~" or ~', ~t, ~r, ~n.
// A double-byte character (by `lead`) is copied whole.
void AppendQuotedText(std::string_view text, char quote, std::string& out,
                      const CDwLeadBytes& lead = CDwLeadBytes::Process());

// The attributes of one block or object, in source order.
class CDwAttributes {
 public:
  // The first attribute of that name (any letter case); null when absent.
  const CDwAttributeValue* Find(std::string_view name) const;
  CDwAttributeValue* Find(std::string_view name);
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // The scalar text of the attribute; `fallback` when absent or a list.
  std::string_view Text(std::string_view name, std::string_view fallback = {}) const;

  // Replaces the first attribute of that name, or appends it.
  void Set(std::string_view name, CDwAttributeValue value);
  // Removes every attribute of that name; false when there was none.
  bool Remove(std::string_view name);
  void Append(CDwItem item) { List.push_back(std::move(item)); }

  const std::vector<CDwItem>& Items() const { return List; }
  std::vector<CDwItem>& Items() { return List; }
  bool Empty() const { return List.empty(); }

 private:
  std::vector<CDwItem> List;
};

// Attribute lists compare as sets of attributes: their order is presentation
// (the writer moves name= first), so they are matched by name, equal names in
// their order.
bool operator==(const CDwAttributes& a, const CDwAttributes& b);
bool operator!=(const CDwAttributes& a, const CDwAttributes& b);

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_ATTRIBUTES_H_
