// The converter context: the per-conversion object every part of the engine
// receives. It holds the runtime context of the export call, the screen
// resolution, the user's default number, currency, date and time formats,
// the width of a digit of the book's default font, the four cache DataStores
// and every DataStore created during the conversion.
//
// Working DataStores are made from the library's own syntax texts with
// CreateDataStore and used through their handles only (datastore_items.h);
// they live exactly as long as the context. The context owns those
// instances and the screen fonts of its measuring cache; the kit fonts and
// formats its caches hand out belong to the book.
//
// Single-threaded: the conversion's thread only.
#ifndef VELMORA_CONTEXT_CONVERTER_CONTEXT_H_
#define VELMORA_CONTEXT_CONVERTER_CONTEXT_H_

#include <windows.h>

#include <string>
#include <vector>

#include "abi/pb_handles.h"
#include "context/cell_format_keys.h"
#include "kit/libxl.h"

class CConverterContext {
 public:
  // Creates the four caches (screen fonts, kit fonts, number formats, cell
  // formats, in this order; a cache the runtime refuses keeps handle 0),
  // reads the screen resolution and the locale's formats.
  explicit CConverterContext(PbObThis session);
  // Deletes the cached screen fonts, then destroys every created DataStore
  // in creation order.
  ~CConverterContext();

  CConverterContext(const CConverterContext&) = delete;
  CConverterContext& operator=(const CConverterContext&) = delete;

  // A new DataStore compiled from `syntax`; its handle, or 0 when the syntax
  // does not compile, no instance can be made or its Create does not return
  // 1. An instance that was made is destroyed with the context whatever its
  // Create gave.
  HWND CreateDataStore(const std::string& syntax);

  // --- locale_formats.cpp ---
  // Fills the six format texts from the user's regional settings.
  void LoadLocaleFormats();

  // --- text_measure.cpp ---
  // Measures `text` word-wrapped into a box of boxWidth x boxHeight
  // PowerBuilder units in the screen font of `font` (only its height field,
  // read as points, its weight and its face are used). Gives the text's
  // width and height (the height capped at the box unless keepHeight), the
  // size of the letter A in that font, and whether the text takes more than
  // one line. alignment: 1 right, 2 centre, else left. multiLine keeps the
  // caller's value when the heights give no answer.
  void MeasureText(const LOGFONTA& font, int boxWidth, int boxHeight, int alignment, bool keepHeight, int& width,
                   int& height, int& charWidth, int& charHeight, bool& multiLine, const std::string& text);

  // --- unit_conversion.cpp ---
  // A height in DataWindow units (0 PowerBuilder units, 1 pixels, 2
  // thousandths of an inch, 3 thousandths of a centimetre) in points.
  int UnitsToPoints(int value, int units) const;
  // Centimetres in screen pixels (linear: thousandths give 1000 times more).
  int CentimetersToPixels(double centimeters) const;

  // --- workbook_caches.cpp ---
  // One kit object per distinct description: a repeated description gives
  // the same object without any kit call. The caches serve the one book of
  // the conversion: they would hand the objects of the first book they saw
  // to any other, so a context is never given a second book. A kit that
  // refuses to make a font or format (.xls limits) gives null, and nothing
  // is cached for the refusal. A null book gives null (0 for the number
  // format).
  libxl::IFontT<char>* GetExcelFont(libxl::IBookT<char>* book, const CFontSpec& font);
  // 0 (General) for the empty text.
  int GetNumFormat(libxl::IBookT<char>* book, const std::string& format);
  libxl::IFormatT<char>* GetCellFormat(libxl::IBookT<char>* book, const CFormatKey& key);

  PbObThis Session;
  int DpiX = 96;
  int DpiY = 96;  // every unit conversion uses this one, also horizontally
  std::string DecimalSeparator;
  std::string NumberFormat;
  std::string LongDateFormat;
  std::string ShortDateFormat;
  std::string TimeFormat;
  std::string CurrencyFormat;
  double DigitWidth = 0.0;  // pixels; set by the workbook writer
  HWND FontMetricsStore = nullptr;
  HWND FontStore = nullptr;
  HWND NumFormatStore = nullptr;
  HWND CellFormatStore = nullptr;
  std::vector<PbObjectInstance> CreatedInstances;
};

#endif  // VELMORA_CONTEXT_CONVERTER_CONTEXT_H_
