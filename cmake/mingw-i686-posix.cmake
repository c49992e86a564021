# 32-bit Windows: the product's own architecture.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VELMORA_MINGW_PREFIX i686-w64-mingw32)
set(VELMORA_WINE_LOADER /usr/lib/wine/wine)
# SSE2 floating point: the x87 unit that mingw's start-up code leaves at
# 80-bit precision would give arithmetic that must be exact in double (an RK
# number's value * 100, say) other answers than the 64-bit build. The Windows
# machines PowerBuilder applications run on today all have SSE2 (Windows 8 and
# later require it). The toolchain file reaches libxlsxwriter's build as well.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
