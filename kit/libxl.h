// The spreadsheet kit: the interfaces the library writes workbooks through.
//
// A book holds one in-memory model (cells, fonts, formats, number formats,
// merges, widths, heights, breaks, print titles, panes, page setup,
// pictures); nothing reaches a file before Save. xlCreateXMLBook books save
// as .xlsx (through libxlsxwriter); xlCreateBook books save as Excel 97-2003
// .xls (BIFF8 in a compound file, written by the kit) and keep that
// format's limits.
//
// Conventions
// - Texts are narrow strings in the process's ANSI code page (CP_ACP); the
//   kit converts them through Windows' own conversion, never assuming UTF-8.
//   Getters give back the caller's own bytes. The one exception is
//   WriteWideText, which takes a cell's text in UTF-16 for characters that
//   the code page lacks.
// - Rows and columns count from 0. Limits: .xlsx 1,048,576 rows and 16,384
//   columns; .xls 65,536 rows and 256 columns. Beyond them every operation
//   returns false (or the default format) and changes nothing.
// - The book owns every sheet, font, format and picture until Destroy. Fonts
//   and formats (including those ReadCellFormat returns) live at stable
//   addresses below 4 GiB, so an address kept in 32 bits converts back to
//   the same object, also in a 64-bit process.
// - Nothing throws out of the kit: failures are reported by results.
//
// Values
// - Colours are made by MakeColor only: 0x01RRGGBB, positive as a signed
//   32-bit value for every colour, black included. kColorAutomatic (0) is
//   "no colour" (the format's automatic colour); SplitColor gives (0, 0, 0)
//   for it. In an .xls book the 57th distinct colour is refused (the palette
//   holds 56) and MakeColor returns kColorAutomatic.
// - Date serials use the 1900 date system with Excel's 1900 leap-year rule:
//   1 = 1900-01-01, 60 = the non-existent 1900-02-29, 61 = 1900-03-01.
//   Year, month and day all 0 give the pure time fraction. Invalid parts
//   give 0.
// - Custom number formats get ids from 164 up; the same text gets the same
//   id. Id 0 is General; built-in ids 1-4, 9-22, 37-40 and 45-49 are
//   accepted by SetNumberFormat and GetNumberFormatText gives their code.
// - The default (never written) cell reads back as the default format: the
//   standard font, General, horizontal general, vertical bottom (2), no
//   wrap, no borders, automatic colours. Every value a getter can return is
//   accepted back by its setter.
//
// Decisions where the caller gives no rule
// - Sheet names: AppendSheet returns null for a name Excel refuses: empty or
//   longer than 31 characters after conversion, containing \ / ? * : [ ],
//   beginning or ending with an apostrophe, "History", or equal to an
//   existing name ignoring case. The book stays usable.
// - Merges: a range of one cell, or one that overlaps an earlier merge, is
//   refused (false); Excel calls files with overlapping merges corrupt.
//   Only a merge's first cell shows a value, so the others hold none: a
//   text or number written there, before the merge or after it, leaves a
//   blank cell with the format given (true), which both files hold as a
//   formatted blank cell (BLANK or MULBLANK in .xls).
// - A book saved without any sheet gets one empty sheet "Sheet1" (Excel
//   cannot open a workbook without sheets); Save then returns true.
// - Picture ids that LoadPicture* did not return (-1 after a failed load)
//   make PlacePicture return false and place nothing. Pictures are BMP
//   (bottom-up, with a Windows info header, as the library makes them), PNG,
//   JPEG or GIF; anything else loads as -1.
// - Out-of-range values are refused (false) and change nothing: row heights
//   outside 0-409 points, column widths outside 0-255 characters, NaN or
//   infinite numbers, widths, heights and margins, margins outside 0-49
//   inches, print scales outside 10-400, paper codes outside 0-118 (0 keeps
//   the printer's default), alignments, border styles and underline kinds
//   other than the listed ones, colours not made by MakeColor.
// - Texts longer than 32,767 characters (UTF-16 units, as Excel counts) are
//   cut to 32,767, never in the middle of a surrogate pair. Empty texts are
//   kept as texts; the .xlsx file holds them as formatted blank cells, the
//   .xls file as empty shared strings.
// - Page breaks: at most 1,023 per sheet in .xlsx (1,026 in .xls); further
//   breaks are refused. A break on row 0 means nothing and is refused.
// - .xls limits on fonts and formats, from Excel 97-2003's (512 fonts and
//   4,000 cell formats a workbook) and the file format's (font indexes up
//   to 510, with index 4 unused and four records of the standard font first;
//   at most 4,050 XF records): CreateFont returns null after 500 fonts and
//   CreateFormat after 4,000 formats (the callers then call no setter). The
//   .xls file carries an XF only for the formats cells use, and one for
//   formats that come out the same. .xlsx books have no such limits.
// - .xls number formats: RegisterNumberFormat refuses none (the library
//   needs an id for every text), but the file holds at most 218 FORMAT
//   records (Excel 97-2003 keeps between 200 and 250 number formats), 8 of
//   them the built-in currency formats every file states. So the first 210
//   custom formats that cells use are written (texts up to 255 characters);
//   cells with a further one show as General, with their values intact.
// - Number-format texts longer than 127 bytes in UTF-8 are kept in the
//   model but written to .xlsx as General (libxlsxwriter's field size).
//   Face names are written with at most 31 characters (Excel's limit);
//   GetName still gives the whole name.
// - The .xlsx writer is libxlsxwriter, which reports its own failures on
//   standard error; the kit says why any other save failed (either format)
//   in one line of the same form there ("[ERROR] cannot write '<path>':
//   <the system's words>"). Save's result is what counts.
#ifndef VELMORA_KIT_LIBXL_H_
#define VELMORA_KIT_LIBXL_H_

// Included first so that the macro CreateFont (CreateFontA) renames the
// method the same way wherever this header is seen.
#include <windows.h>

#include <cstdint>

namespace libxl {

using Color = std::int32_t;
constexpr Color kColorAutomatic = 0;

enum AlignH { ALIGNH_GENERAL = 0, ALIGNH_LEFT = 1, ALIGNH_CENTER = 2, ALIGNH_RIGHT = 3 };
enum AlignV { ALIGNV_TOP = 0, ALIGNV_CENTER = 1, ALIGNV_BOTTOM = 2 };
enum BorderStyle { BORDERSTYLE_NONE = 0, BORDERSTYLE_THIN = 1, BORDERSTYLE_MEDIUM = 2, BORDERSTYLE_DASHED = 3,
                   BORDERSTYLE_DOTTED = 4 };
enum FillPattern { FILLPATTERN_NONE = 0, FILLPATTERN_SOLID = 1 };
enum Underline { UNDERLINE_NONE = 0, UNDERLINE_SINGLE = 1 };
enum CellType { CELLTYPE_STRING = 2 };
enum Position { POSITION_MOVE_AND_SIZE = 0, POSITION_ONLY_MOVE = 1, POSITION_ABSOLUTE = 2 };

template <class TChar>
class IFontT {
 public:
  virtual bool SetName(const TChar* name) = 0;
  virtual const TChar* GetName() const = 0;  // never null
  virtual bool SetSize(int points) = 0;      // 1-409
  virtual int GetSize() const = 0;
  virtual bool SetColor(Color color) = 0;
  virtual Color GetColor() const = 0;
  virtual void SetBold(bool bold) = 0;
  virtual bool GetBold() const = 0;
  virtual void SetItalic(bool italic) = 0;
  virtual bool GetItalic() const = 0;
  virtual void SetStrikeOut(bool strikeOut) = 0;
  virtual bool GetStrikeOut() const = 0;
  virtual bool SetUnderline(int kind) = 0;  // Underline
  virtual int GetUnderline() const = 0;

 protected:
  ~IFontT() = default;
};

template <class TChar>
class IFormatT {
 public:
  // A null font, or one of another book, changes nothing (false).
  virtual bool SetFont(IFontT<TChar>* font) = 0;
  virtual IFontT<TChar>* GetFont() const = 0;  // never null
  virtual bool SetNumberFormat(int id) = 0;
  virtual int GetNumberFormat() const = 0;
  virtual bool SetHorizontalAlignment(int align) = 0;  // AlignH
  virtual int GetHorizontalAlignment() const = 0;
  virtual bool SetVerticalAlignment(int align) = 0;  // AlignV
  virtual int GetVerticalAlignment() const = 0;
  virtual void SetWrap(bool wrap) = 0;
  virtual bool GetWrap() const = 0;
  virtual bool SetLeftBorderStyle(int style) = 0;  // BorderStyle
  virtual int GetLeftBorderStyle() const = 0;
  virtual bool SetRightBorderStyle(int style) = 0;
  virtual int GetRightBorderStyle() const = 0;
  virtual bool SetTopBorderStyle(int style) = 0;
  virtual int GetTopBorderStyle() const = 0;
  virtual bool SetBottomBorderStyle(int style) = 0;
  virtual int GetBottomBorderStyle() const = 0;
  virtual bool SetLeftBorderColor(Color color) = 0;
  virtual Color GetLeftBorderColor() const = 0;
  virtual bool SetRightBorderColor(Color color) = 0;
  virtual Color GetRightBorderColor() const = 0;
  virtual bool SetTopBorderColor(Color color) = 0;
  virtual Color GetTopBorderColor() const = 0;
  virtual bool SetBottomBorderColor(Color color) = 0;
  virtual Color GetBottomBorderColor() const = 0;
  virtual bool SetFillPattern(int pattern) = 0;  // FillPattern
  // The visible colour of the solid fill.
  virtual bool SetFillColor(Color color) = 0;

 protected:
  ~IFormatT() = default;
};

template <class TChar>
class ISheetT {
 public:
  // kind must be CELLTYPE_STRING; a null format keeps the cell's format.
  virtual bool WriteText(int row, int col, const TChar* text, IFormatT<TChar>* format, int kind) = 0;
  // WriteText for a text in UTF-16 (NUL-terminated), whatever the code page
  // holds: the same cell, the same limits and results. A lone surrogate is
  // stored as U+FFFD.
  virtual bool WriteWideText(int row, int col, const wchar_t* text, IFormatT<TChar>* format, int kind) = 0;
  virtual bool WriteNumber(int row, int col, double value, IFormatT<TChar>* format) = 0;
  // Gives the cell the format and keeps its value; an empty cell becomes a
  // formatted blank.
  virtual bool ApplyCellFormat(int row, int col, IFormatT<TChar>* format) = 0;
  // The cell's format, else the book's default format: never null.
  virtual IFormatT<TChar>* ReadCellFormat(int row, int col) = 0;
  virtual bool MergeCells(int rowFirst, int rowLast, int colFirst, int colLast) = 0;
  // Row and column formats and hidden rows or columns are not supported:
  // a non-null format or hidden = true is refused.
  virtual bool SetRowHeight(int row, double points, IFormatT<TChar>* format, bool hidden) = 0;
  virtual bool SetColumnWidth(int colFirst, int colLast, double width, IFormatT<TChar>* format, bool hidden) = 0;
  // Width and height are the target size in pixels (<= 0: the picture's
  // own), dx and dy the offsets inside the cell at (row, col).
  virtual bool PlacePicture(int row, int col, int pictureId, int width, int height, int dx, int dy,
                            int position) = 0;
  // A page begins with `row`; pageBreak false removes the break.
  virtual bool AddRowPageBreak(int row, bool pageBreak) = 0;
  virtual bool SetPrintTitleRows(int rowFirst, int rowLast) = 0;
  // Rows above `row` and columns left of `col` stay; (0, 0) unfreezes.
  virtual bool FreezePanes(int row, int col) = 0;
  virtual void ShowGridlines(bool show) = 0;
  virtual bool SetLeftMargin(double inches) = 0;
  virtual bool SetRightMargin(double inches) = 0;
  virtual bool SetTopMargin(double inches) = 0;
  virtual bool SetBottomMargin(double inches) = 0;
  virtual bool SetPaperSize(int code) = 0;
  virtual bool SetPrintScale(int percent) = 0;
  virtual void SetPageOrientation(bool landscape) = 0;

 protected:
  ~ISheetT() = default;
};

template <class TChar>
class IBookT {
 public:
  // Colours are always RGB values (see above); the flag is kept for the
  // .xls writer.
  virtual void UseRgbColors(bool rgb) = 0;
  // The workbook's Normal font, also the font of new fonts and formats.
  virtual bool SetStandardFont(const TChar* name, int size) = 0;
  virtual const TChar* GetStandardFont(int* size) const = 0;  // never null
  // Appends a sheet; null for a name Excel refuses (see above). `initSheet`
  // (copying another sheet) is not supported: non-null gives null.
  virtual ISheetT<TChar>* AppendSheet(const TChar* name, ISheetT<TChar>* initSheet) = 0;
  // A new font or format with the standard font; `init` (a model to copy)
  // may be null. Null only past the .xls limits.
  virtual IFontT<TChar>* CreateFont(IFontT<TChar>* init) = 0;
  virtual IFormatT<TChar>* CreateFormat(IFormatT<TChar>* init) = 0;
  // 0 for a null or empty text, else an id >= 164.
  virtual int RegisterNumberFormat(const TChar* text) = 0;
  virtual const TChar* GetNumberFormatText(int id) const = 0;  // never null
  virtual Color MakeColor(int red, int green, int blue) = 0;
  virtual void SplitColor(Color color, int* red, int* green, int* blue) const = 0;
  virtual double MakeDateSerial(int year, int month, int day, int hour, int minute, int second,
                                int millisecond) const = 0;
  // The picture's id, or -1 when the file cannot be read or is not a BMP,
  // PNG, JPEG or GIF picture.
  virtual int LoadPictureFile(const TChar* path) = 0;
  virtual int LoadPictureData(const char* data, unsigned size) = 0;
  // Writes the whole book to `path` (ANSI), replacing the file. The file is
  // written beside the target first and moved over it only when complete,
  // so a failed save leaves the target as it was, and says why on standard
  // error (see above). `useTempFile` is ignored.
  virtual bool Save(const TChar* path, bool useTempFile) = 0;
  // Releases the book and everything it owns.
  virtual void Destroy() = 0;

 protected:
  ~IBookT() = default;
};

}  // namespace libxl

// An .xls (BIFF8) book, or null when none can be made.
libxl::IBookT<char>* xlCreateBook();
// An .xlsx (Office Open XML) book, or null when none can be made.
libxl::IBookT<char>* xlCreateXMLBook();

#endif  // VELMORA_KIT_LIBXL_H_
