#!/usr/bin/env bash
# Compiles the Windows resource script with MinGW's windres and checks what
# the program file would carry: icon group 32512 of six PNG images, the
# version record 1.2.0.0 with its texts, and the manifest.
set -euo pipefail
src=$1
out=$2
cp "$src/kawira-arsana.rc" "$src/kawira-arsana.manifest" "$out/"
cd "$out"
# The host compiler preprocesses: the MinGW compiler is not needed for this.
windres=(x86_64-w64-mingw32-windres --preprocessor=cpp)
"${windres[@]}" kawira-arsana.rc -O coff -o kawira-arsana.res.o
"${windres[@]}" kawira-arsana.rc -O rc -o decompiled.rc
fail() { echo "FAIL: $*"; exit 1; }
grep -q '^32512 14 /\* RT_GROUP_ICON' decompiled.rc || fail "no icon group 32512"
[ "$(grep -c '^[0-9]* 3 /\* RT_ICON' decompiled.rc)" -eq 6 ] || fail "icon group does not hold six images"
[ "$(grep -c -a 'PNG' kawira-arsana.ico)" -ge 6 ] || fail "icons are not stored as PNG"
grep -q 'FILEVERSION 1, 2, 0, 0' decompiled.rc || fail "file version"
grep -q 'PRODUCTVERSION 1, 2, 0, 0' decompiled.rc || fail "product version"
for text in 'CompanyName", "kawira' 'FileDescription", "Kawira Arsana' 'ProductName", "Kawira Arsana' \
            'FileVersion", "1.2.0' 'ProductVersion", "1.2.0'; do
  grep -q "$text" decompiled.rc || fail "version text $text"
done
grep -q 'Microsoft.Windows.Common-Controls' decompiled.rc || fail "manifest"
echo "windows resources: ok"
