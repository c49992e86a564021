/*
 * Implements the book over a BookRecord that the file writers read at Save. The constructor makes
 * the standard font and default format first, so index 0 of both lists is always them. Every later
 * font, format, sheet, number format, colour and picture goes into the book's own list and into
 * the matching BookRecord list. Fonts and formats live in an arena and are destroyed by hand in
 * the destructor, while sheets are owned through unique_ptr. The create calls turn std::bad_alloc
 * into a null, zero or -1 result and leave both lists the same length.
 */
#include "kit/book.h"

#include <windows.h>

#include <cstring>
#include <new>

#include "kit/colors.h"
#include "kit/date_serial.h"
#include "kit/number_formats.h"
#include "kit/picture.h"
#include "kit/save_failure.h"
#include "kit/save_through_temp.h"
#include "kit/text_codec.h"
#include "kit/xls/workbook_writer.h"
#include "kit/xlsx/xlsx_writer.h"
#include "platform/unicode_text.h"

namespace kit {

namespace {

constexpr std::size_t kMaxSheetNameUnits = 31;
// Larger picture files are refused rather than read into memory.
constexpr LONGLONG kMaxPictureBytes = 256LL * 1024 * 1024;

// Builds a T in arena memory and turns a null allocation into std::bad_alloc, so callers handle
// both failures in one catch. The arena runs no destructor, which is why ~CBook calls them itself.
template <class T, class... Args>
T* NewIn(platform::CLowAddressArena& arena, Args&&... args) {
  void* memory = arena.Allocate(sizeof(T));
  if (memory == nullptr) throw std::bad_alloc();
  return new (memory) T(std::forward<Args>(args)...);
}

// Makes room for one more element (so that a later push_back cannot throw),
// growing geometrically.
template <class T>
void ReserveOneMore(std::vector<T>& items) {
  // Example: at size 8 and capacity 8 it reserves 16 and at 16 it reserves 32. A vector below 8
  // elements jumps straight to 16.
  if (items.size() == items.capacity()) items.reserve(items.size() < 8 ? 16 : items.size() * 2);
}

// Control characters cannot stand in the workbook's XML, and Excel refuses
// them in a sheet name.
bool HasControlCharacter(const std::wstring& text) {
  for (wchar_t unit : text)
    if (unit < 0x20) return true;
  return false;
}

}  // namespace

// Font 0 and format 0 are pushed to both lists here. An exception from NewIn leaves the
// constructor, and CreateBookWithLimits turns that into null.
CBook::CBook(FileKind kind, const BookLimits& limits) : Limits(limits) {
  Record.Kind = kind;
  FontRecord standard;
  standard.Name = standard.NameUtf8 = kind == FileKind::kXls ? "Arial" : "Calibri";
  standard.Size = kind == FileKind::kXls ? 10 : 11;
  StandardFont = NewIn<CFont>(Arena, this, 0u, &standard);
  Fonts.push_back(StandardFont);
  Record.Fonts.push_back(&StandardFont->Record);
  Default = NewIn<CFormat>(Arena, this, 0u, StandardFont, nullptr);
  Formats.push_back(Default);
  Record.Formats.push_back(&Default->Record);
  Record.StandardFont = &StandardFont->Record;
  Record.DefaultFormat = &Default->Record;
}

CBook::~CBook() {
  // The arena only hands out memory: the objects in it end here.
  for (CFormat* format : Formats) format->~CFormat();
  for (CFont* font : Fonts) font->~CFont();
}

bool CBook::SetStandardFont(const char* name, int size) {
  // Bad arguments fail before the font is touched. When SetName succeeds and SetSize fails, the
  // new name stays.
  if (name == nullptr || *name == '\0' || size < 1 || size > 409) return false;
  return StandardFont->SetName(name) && StandardFont->SetSize(size);
}

const char* CBook::GetStandardFont(int* size) const {
  if (size != nullptr) *size = StandardFont->Record.Size;
  return StandardFont->Record.Name.c_str();
}

libxl::ISheetT<char>* CBook::AppendSheet(const char* name, libxl::ISheetT<char>* initSheet) {
  // Copying from an initSheet is not supported, so any non-null initSheet gives null.
  if (name == nullptr || initSheet != nullptr) return nullptr;
  try {
    std::string ansi = name;
    std::wstring wide = AnsiToWide(ansi);
    // The length limit counts UTF-16 units after conversion from the ANSI code page. Example:
    // "Q1/Q2" fails on the slash, "'Data" on the leading quote and "history" on the reserved name.
    if (wide.empty() || wide.size() > kMaxSheetNameUnits || wide.find_first_of(L"\\/?*:[]") != std::wstring::npos ||
        wide.front() == L'\'' || wide.back() == L'\'' || HasControlCharacter(wide) ||
        platform::SameIgnoringCase(wide, L"History"))
      return nullptr;
    // Names are compared after conversion and without regard to case, so "Sales" is refused while
    // "SALES" exists.
    for (const auto& sheet : Sheets)
      if (platform::SameIgnoringCase(AnsiToWide(sheet->Record.Name), wide)) return nullptr;
    auto sheet = std::make_unique<CSheet>(this);
    sheet->Record.Name = ansi;
    sheet->Record.NameUtf8 = AnsiToUtf8(ansi);
    // The record pointer is pushed first and taken back if moving the sheet into Sheets throws.
    // The pointer stays valid across the move because the unique_ptr moves, not the sheet.
    Record.Sheets.push_back(&sheet->Record);
    try {
      Sheets.push_back(std::move(sheet));
    } catch (...) {
      Record.Sheets.pop_back();
      throw;
    }
    return Sheets.back().get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

libxl::IFontT<char>* CBook::CreateFont(libxl::IFontT<char>* init) {
  CFont* model = static_cast<CFont*>(init);
  // A model must belong to this book. The static_cast takes any IFontT passed in to be a CFont.
  if (model != nullptr && model->Owner != this) return nullptr;
  // Fonts also holds the standard font. With a limit of 500, the call for the 501st made font sees
  // size 501 and fails.
  if (Fonts.size() > Limits.Fonts) return nullptr;  // the standard font is not counted
  try {
    FontRecord fresh;
    if (model != nullptr) {
      // Without a model, the font takes the standard font's name and size and the FontRecord
      // defaults for everything else.
      fresh = model->Record;
    } else {
      fresh.Name = StandardFont->Record.Name;
      fresh.NameUtf8 = StandardFont->Record.NameUtf8;
      fresh.Size = StandardFont->Record.Size;
    }
    // Both vectors get room before the font is built, so neither push_back below can throw. A
    // failure here leaves nothing half added.
    ReserveOneMore(Fonts);
    ReserveOneMore(Record.Fonts);
    CFont* font = NewIn<CFont>(Arena, this, static_cast<std::uint32_t>(Fonts.size()), &fresh);
    Fonts.push_back(font);
    Record.Fonts.push_back(&font->Record);
    return font;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

libxl::IFormatT<char>* CBook::CreateFormat(libxl::IFormatT<char>* init) {
  CFormat* model = static_cast<CFormat*>(init);
  if (model != nullptr && model->Owner != this) return nullptr;
  if (Formats.size() > Limits.Formats) return nullptr;  // the default format is not counted
  try {
    ReserveOneMore(Formats);
    ReserveOneMore(Record.Formats);
    // The index passed is the position the format takes in Formats, the position FormatOf reads
    // back through the record.
    CFormat* format = NewIn<CFormat>(Arena, this, static_cast<std::uint32_t>(Formats.size()), StandardFont, model);
    Formats.push_back(format);
    Record.Formats.push_back(&format->Record);
    return format;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int CBook::RegisterNumberFormat(const char* text) {
  // Null or empty text gives 0, the same result as a failed allocation.
  if (text == nullptr || *text == '\0') return 0;
  try {
    std::string ansi = text;
    auto found = NumberFormatIds.find(ansi);
    if (found != NumberFormatIds.end()) return found->second;
    NumberFormatRecord record;
    // Ids run up from kFirstCustomNumberFormat in order of registration. That lets
    // IsCustomNumberFormat and GetNumberFormatText find a record by subtracting the base.
    record.Id = kFirstCustomNumberFormat + static_cast<int>(Record.NumberFormats.size());
    record.Text = ansi;
    record.TextUtf8 = AnsiToUtf8(ansi);
    Record.NumberFormats.push_back(record);
    // If the map insert throws, the record is taken back so that ids and map stay in step.
    try {
      NumberFormatIds.emplace(ansi, record.Id);
    } catch (...) {
      Record.NumberFormats.pop_back();
      throw;
    }
    return record.Id;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool CBook::IsCustomNumberFormat(int id) const {
  // Example with three custom formats: the base plus 2 is custom, the base plus 3 is not.
  return id >= kFirstCustomNumberFormat &&
         static_cast<std::size_t>(id - kFirstCustomNumberFormat) < Record.NumberFormats.size();
}

const char* CBook::GetNumberFormatText(int id) const {
  if (IsCustomNumberFormat(id))
    return Record.NumberFormats[static_cast<std::size_t>(id - kFirstCustomNumberFormat)].Text.c_str();
  const char* builtIn = BuiltInNumberFormat(id);
  // An unknown id gives an empty string rather than null.
  return builtIn != nullptr ? builtIn : "";
}

libxl::Color CBook::MakeColor(int red, int green, int blue) {
  libxl::Color color = PackColor(red, green, blue);
  try {
    // A colour already made comes back without a new entry, so each distinct colour counts once
    // against the palette limit.
    if (ColorsMade.count(color) != 0) return color;
    if (Record.Colors.size() >= Limits.PaletteColors) return libxl::kColorAutomatic;
    Record.Colors.push_back(color);
    ColorsMade.insert(color);
  } catch (const std::bad_alloc&) {
    // When memory runs out, an .xls book gives automatic, while an .xlsx book still returns the
    // colour unrecorded.
    if (Record.Kind == FileKind::kXls) return libxl::kColorAutomatic;
  }
  return color;
}

void CBook::SplitColor(libxl::Color color, int* red, int* green, int* blue) const {
  // Automatic and any colour IsKitColor rejects split to 0, 0, 0.
  std::uint32_t rgb = color != libxl::kColorAutomatic && IsKitColor(color) ? ColorRgb(color) : 0;
  if (red != nullptr) *red = static_cast<int>((rgb >> 16) & 0xFF);
  if (green != nullptr) *green = static_cast<int>((rgb >> 8) & 0xFF);
  if (blue != nullptr) *blue = static_cast<int>(rgb & 0xFF);
}

double CBook::MakeDateSerial(int year, int month, int day, int hour, int minute, int second, int millisecond) const {
  return kit::MakeDateSerial(year, month, day, hour, minute, second, millisecond);
}

int CBook::LoadPictureFile(const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  int id = -1;
  try {
    LARGE_INTEGER size;
    // Empty files and files over the limit are refused before any allocation. The bound also keeps
    // the size within a DWORD for ReadFile.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxPictureBytes) {
      std::vector<char> bytes(static_cast<std::size_t>(size.QuadPart));
      DWORD got = 0;
      // A short read counts as failure.
      if (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size())
        id = LoadPictureData(bytes.data(), got);
    }
  } catch (const std::bad_alloc&) {
    id = -1;
  }
  // Reached on every path, including after bad_alloc, so the handle is always closed.
  CloseHandle(file);
  return id;
}

int CBook::LoadPictureData(const char* data, unsigned size) {
  if (data == nullptr || size == 0) return -1;
  try {
    PictureRecord picture;
    // The returned id is the picture's index in Record.Pictures.
    if (!ReadPicture(reinterpret_cast<const unsigned char*>(data), size, &picture)) return -1;
    Record.Pictures.push_back(std::move(picture));
    return static_cast<int>(Record.Pictures.size() - 1);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

bool CBook::Save(const char* path, bool /*useTempFile*/) {
  const BookRecord& book = Record;
  bool writerSaidWhy = false;
  // The flag is not read: every save goes through SaveThroughTemporaryFile, and the writers fill
  // the temporary path it gives them.
  const bool saved = SaveThroughTemporaryFile(path, [&book, &writerSaidWhy](const char* temporary) {
    if (book.Kind == FileKind::kXls) return WriteXlsFile(book, temporary);
    // libxlsxwriter has said why on standard error itself.
    writerSaidWhy = !WriteXlsxFile(book, temporary);
    return !writerSaidWhy;
  });
  // GetLastError is read right after the save, so nothing may run between them that changes the
  // last error.
  if (!saved && !writerSaidWhy) ReportSaveFailure(path, GetLastError());
  return saved;
}

// The book deletes itself, which runs ~CBook; the pointer must not be used afterwards.
void CBook::Destroy() { delete this; }

}  // namespace kit

namespace kit {

libxl::IBookT<char>* CreateBookWithLimits(FileKind kind, const BookLimits& limits) {
  try {
    // Any exception from the constructor, not only bad_alloc, becomes null.
    return new CBook(kind, limits);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace kit

// The two factories differ only in file kind and limits.
libxl::IBookT<char>* xlCreateBook() { return kit::CreateBookWithLimits(kit::FileKind::kXls, kit::kXlsLimits); }

libxl::IBookT<char>* xlCreateXMLBook() { return kit::CreateBookWithLimits(kit::FileKind::kXlsx, kit::kXlsxLimits); }
