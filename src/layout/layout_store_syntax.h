// Syntax texts of the layout engine's working DataStores, byte for byte as
// they are handed to the runtime (leading and trailing blanks are part of
// them).
#ifndef VELMORA_LAYOUT_LAYOUT_STORE_SYNTAX_H_
#define VELMORA_LAYOUT_LAYOUT_STORE_SYNTAX_H_

// The row grid of one band instance: one row per sheet row of the band.
constexpr const char kBandRowStoreSyntax[] =
    " release 6 ;  datawindow(units=0 processing=1  )   header(height=0 )    detail(height=0 )    "
    "summary(height=0 )   table(   "
    "column=(type=long  updatewhereclause=no name=y1 dbname='y1' initial='0' )  "
    "column=(type=long  updatewhereclause=no name=y2 dbname='y2' initial='0' )  "
    "column=(type=long  updatewhereclause=no name=textrect_y1 dbname='textrect_y1' initial='0' )  "
    "column=(type=long  updatewhereclause=no name=textrect_y2 dbname='textrect_y2' initial='0' )  "
    "column=(type=long  updatewhereclause=no name=topspace dbname='topspace' initial='0' )  "
    "column=(type=long  updatewhereclause=no name=bottomspace dbname='bottomspace' initial='0' )  "
    "column=(type=char(1) updatewhereclause=no name=TopLine dbname='TopLine' initial='0' )  "
    "column=(type=char(1) updatewhereclause=no name=BottomLine dbname='BottomLine' initial='0' )  "
    "column=(type=long updatewhereclause=no name=OldRowNum dbname='OldRowNum' initial='0' )  "
    "column=(type=long updatewhereclause=no name=NewRowNum dbname='NewRowNum' initial='0' )  "
    "sort='y1 A, y2 A ' ) ";

// The boundaries, later the columns, of one sheet's column grid.
constexpr const char kGridColumnStoreSyntax[] =
    " release 6;  datawindow(units=0 processing=1  )   header(height=0 )    detail(height=0 )    "
    "summary(height=0 )   table(   "
    "column=(type=long updatewhereclause=no name=x1 dbname='x1' initial='0' )  "
    "column=(type=long updatewhereclause=no name=x2 dbname='x2' initial='0' )  "
    "column=(type=long updatewhereclause=no name=MaxTextWidth dbname='MaxTextWidth' initial='0' )  "
    "sort='x1 A, x2 A ' ) ";

// The sheet rows that start a new page.
constexpr const char kPageBreakStoreSyntax[] =
    " release 6;  datawindow(units=0 processing=1  )   header(height=0 )    detail(height=0 )    "
    "summary(height=0 )   table(   "
    "column=(type=long updatewhereclause=no name=RowNum dbname='RowNum' initial='0' )  "
    "sort='RowNum A ' ) ";

#endif  // VELMORA_LAYOUT_LAYOUT_STORE_SYNTAX_H_
