# 64-bit Windows: only for running the tests on machines that cannot execute
# 32-bit code (Debian's wine wrapper would pick the 32-bit loader).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELMORA_MINGW_PREFIX x86_64-w64-mingw32)
set(VELMORA_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
