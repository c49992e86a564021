#!/usr/bin/env bash
# check_module_imports.sh <objdump> <module> <pe format>
# A module that the host loads must be of the expected PE format and import
# nothing but Windows' own DLLs: no compiler run time, no third-party DLL.
set -euo pipefail
objdump=$1 module=$2 format=$3

[ -f "$module" ] || { echo "missing: $module"; exit 1; }
dump=$("$objdump" -p "$module")
if ! grep -q "file format $format\$" <<<"$dump"; then
  echo "$module: not $format:"; grep 'file format' <<<"$dump"; exit 1
fi

system_dlls=' kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll comctl32.dll comdlg32.dll
  ole32.dll oleaut32.dll psapi.dll msvcrt.dll version.dll shlwapi.dll winspool.drv msimg32.dll '
status=0
while read -r dll; do
  lower=${dll,,}
  if [[ $system_dlls != *" $lower "* && $system_dlls != *" $lower"$'\n'* ]]; then
    echo "$module imports $dll, which is not a Windows system DLL"
    status=1
  fi
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
[ $status -eq 0 ] && echo "$module: $format, imports: $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr '\n' ' ')"
exit $status
