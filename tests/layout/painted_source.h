// Small DataWindow sources in the shape the painter exports, put together
// object by object, and readers of what a layout collected from them.
#ifndef VELMORA_TESTS_LAYOUT_PAINTED_SOURCE_H_
#define VELMORA_TESTS_LAYOUT_PAINTED_SOURCE_H_

#include <string>
#include <vector>

class CBand;
class CBandObject;
class CDwLayout;

namespace layouttest {

// Bands: header 200, summary 100, footer 80 and detail 100 high.
extern const char kPaintedBands[];

// A DataWindow with the table columns id (long) and name (char(20)) and
// `rows` rows (id 1, 2, ...; name "N1", "N2", ...), `globals` added to
// datawindow(...) (units=0 unless they name units), the band lines
// `bands`, then the object lines `objects`.
std::string Painted(const std::string& globals, const std::string& objects, int rows = 3,
                    const std::string& bands = kPaintedBands);

// x, y, width and height attributes.
std::string Box(int x, int y, int width, int height);

// Object lines. `more` adds attributes and replaces the defaults it names
// (border, visible, text, pen.*, brush.*, ...).
std::string Text(const std::string& band, const std::string& name, const std::string& box,
                 const std::string& more = std::string());
std::string Column(const std::string& band, const std::string& name, int id, const std::string& box,
                   const std::string& more = std::string());
std::string Compute(const std::string& band, const std::string& name, const std::string& expression,
                    const std::string& box, const std::string& more = std::string());
std::string Line(const std::string& band, const std::string& name, int x1, int y1, int x2, int y2,
                 const std::string& more = std::string());
// type "rectangle" or "roundrectangle".
std::string Rectangle(const std::string& type, const std::string& band, const std::string& name, const std::string& box,
                      const std::string& more = std::string());
// Any other object type (button, ellipse, oval, groupbox, bitmap, ...).
std::string Other(const std::string& type, const std::string& band, const std::string& name, const std::string& box,
                  const std::string& more = std::string());

// The object the layout collected into band under name, or null.
CBandObject* FindObject(CDwLayout& layout, const std::string& band, const std::string& name);
// The names of a band's objects in their order; none for a missing band.
std::vector<std::string> ObjectNames(CDwLayout& layout, const std::string& band);
std::vector<std::string> BandNames(const CDwLayout& layout);
// A band's segments as "H x1 y1 x2 y2" (horizontal list first, in order)
// and "V x1 y1 x2 y2", copies marked with a trailing " copy".
std::vector<std::string> Segments(CDwLayout& layout, const std::string& band);

}  // namespace layouttest

#endif  // VELMORA_TESTS_LAYOUT_PAINTED_SOURCE_H_
