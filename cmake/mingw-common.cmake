# Shared by the mingw-w64 toolchain files: set VELMORA_MINGW_PREFIX and
# VELMORA_WINE_LOADER, then include this.
#
# The posix thread model is needed by the C++ standard library's threads and
# by GoogleTest. Programs run under Wine, in a prefix of their own that
# `./velmora setup` prepares (fonts with the Windows faces' metrics), through
# tests/support/run_under_wine.sh (locale, and a second try of a lost start).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${VELMORA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELMORA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VELMORA_MINGW_PREFIX}-windres)
set(CMAKE_C_COMPILER_TARGET ${VELMORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH /usr/${VELMORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT VELMORA_WINEPREFIX)
  set(VELMORA_WINEPREFIX "$ENV{HOME}/.velmora-wine-${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(VELMORA_WINEPREFIX "${VELMORA_WINEPREFIX}" CACHE PATH "Wine prefix the programs run in")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/support/run_under_wine.sh
    ${VELMORA_WINE_LOADER} ${VELMORA_WINEPREFIX})
