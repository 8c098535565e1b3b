#!/usr/bin/env bash
# The launcher entry passes desktop-file-validate; the file type is well-formed XML that
# update-mime-database takes, with the *.QV3 glob and the zstd magic.
# Usage: desktop_files.sh DESKTOP_SOURCE_DIR WORKDIR
set -u
src=$1 work=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$(desktop-file-validate "$src/atelion.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate hints: $out"
for key in 'Name=' 'Name\[zh_CN\]=' 'Comment=' 'Comment\[zh_CN\]=' \
           'Categories=Development;Electronics;' 'MimeType=application/x-atelion-project;' \
           'Exec=atelion %f' 'Icon=atelion'; do
  grep -q "^$key" "$src/atelion.desktop" || fail "atelion.desktop lacks $key"
done

xmllint --noout "$src/atelion-mime.xml" || fail "xmllint atelion-mime.xml"
for svg in "$src"/*.svg; do xmllint --noout "$svg" || fail "xmllint $svg"; done

rm -rf "$work" && mkdir -p "$work/mime/packages" || exit 1
cp "$src/atelion-mime.xml" "$work/mime/packages/atelion.xml"
out=$(update-mime-database "$work/mime" 2>&1 | grep -v "not in the search path\|XDG_\|environment variables\|applications may not\|it until you set\|directories currently searched\|^- \|^$")
[ -z "$out" ] || fail "update-mime-database: $out"
grep -qx "60:application/x-atelion-project:\*.qv3" "$work/mime/globs2" ||
  fail "glob: $(cat "$work/mime/globs2")"
grep -qx "application/x-atelion-project application/zstd" "$work/mime/subclasses" ||
  fail "not a kind of zstd file"
# The magic is the first four bytes of every project file (a zstd frame).
grep -aq "application/x-atelion-project" "$work/mime/magic" || fail "no magic entry"
grep -aq $'\x28\xb5\x2f\xfd' "$work/mime/magic" || fail "magic bytes are not the zstd frame's"
grep -qx "application/x-atelion-project:application-x-atelion-project" "$work/mime/icons" ||
  fail "document icon: $(cat "$work/mime/icons" 2>/dev/null)"
[ -f "$src/application-x-atelion-project.svg" ] || fail "document icon file missing"

exit $((failures > 0))
