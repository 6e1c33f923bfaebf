#!/usr/bin/env bash
# Compiles the Windows resource script with MinGW's windres and checks what
# the program file would carry: icon group 32512 of six PNG images, the
# version record of the project's version with its texts, and the manifest.
# Arguments: the source folder, the build's folder (configured kawira-arsana.rc
# and the icon), the version "MAJOR.MINOR.PATCH".
set -euo pipefail
src=$1
out=$2
version=$3
cp "$src/kawira-arsana.manifest" "$out/"
cd "$out"
# The host compiler preprocesses: the MinGW compiler is not needed for this.
windres=(x86_64-w64-mingw32-windres --preprocessor=cpp)
"${windres[@]}" kawira-arsana.rc -O coff -o kawira-arsana.res.o
"${windres[@]}" kawira-arsana.rc -O rc -o decompiled.rc
fail() { echo "FAIL: $*"; exit 1; }
grep -q '^32512 14 /\* RT_GROUP_ICON' decompiled.rc || fail "no icon group 32512"
[ "$(grep -c '^[0-9]* 3 /\* RT_ICON' decompiled.rc)" -eq 6 ] || fail "icon group does not hold six images"
[ "$(grep -c -a 'PNG' kawira-arsana.ico)" -ge 6 ] || fail "icons are not stored as PNG"
numbers="${version//./, }, 0"
grep -q "FILEVERSION $numbers" decompiled.rc || fail "file version"
grep -q "PRODUCTVERSION $numbers" decompiled.rc || fail "product version"
for text in 'CompanyName", "kawira' 'FileDescription", "Kawira Arsana' 'ProductName", "Kawira Arsana' \
            "FileVersion\", \"$version" "ProductVersion\", \"$version"; do
  grep -q "$text" decompiled.rc || fail "version text $text"
done
grep -q 'Microsoft.Windows.Common-Controls' decompiled.rc || fail "manifest"
echo "windows resources: ok"
