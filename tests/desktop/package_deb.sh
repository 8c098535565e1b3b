#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks it with lintian and its AppStream data
# with appstreamcli when they are installed, unpacks it into a scratch root (as dpkg would,
# without touching the system) and runs the programs from there.
# Usage: package_deb.sh BUILD_DIR WORKDIR
set -u
build=$1 work=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > cpack.log 2>&1 ||
  { cat cpack.log; echo "FAIL: cpack"; exit 1; }
deb=$(ls out/*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { echo "FAIL: no .deb in $(ls out)"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libzstd1 libsqlite3-0 libjpeg62-turbo libqt6svg6 \
              fonts-arphic-uming; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

# Debian's own check of the package: no error may remain. Its last lines go to the test log.
if command -v lintian > /dev/null; then
  lintian --fail-on error --display-info "$deb" > lintian.log 2>&1 || fail "lintian: $(cat lintian.log)"
  echo "lintian: $(wc -l < lintian.log) remarks"; cat lintian.log
else
  echo "lintian is not installed: the package is not checked (scripts/install-deps.sh installs it)"
fi

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.atelion.metainfo.xml" \
    > appstream.log 2>&1 || fail "appstreamcli validate: $(cat appstream.log)"
  echo "appstreamcli: $(tail -n1 appstream.log)"
else
  echo "appstreamcli is not installed: the AppStream data is not checked"
fi
for f in bin/atelion bin/atelion-cli bin/atelion-sim share/atelion/QVRes.Dat share/atelion/apchs.ini \
         share/atelion/apeng.ini share/atelion/help/index.htm share/atelion/help/Device0.htm \
         "share/atelion/Examples/茶叶整形机.QV3" share/applications/atelion.desktop \
         share/mime/packages/atelion.xml share/icons/hicolor/scalable/apps/atelion.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-atelion-project.svg \
         share/man/man1/atelion.1.gz share/man/man1/atelion-cli.1.gz share/man/man1/atelion-sim.1.gz \
         share/atelion/Gallery/Pump.bmp share/doc/atelion/copyright share/doc/atelion/changelog.gz \
         share/metainfo/org.example.atelion.metainfo.xml \
         share/bash-completion/completions/atelion-cli share/bash-completion/completions/atelion-sim; do
  [ -e "$root/usr/$f" ] || fail "not installed: /usr/$f"
done

# The installed programs find the installed data folder beside them, not the build tree's.
unset ATELION_DATA_DIR
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
out=$("$root/usr/bin/atelion-cli" --help) && [[ $out == *"download IMAGE.bin"* ]] ||
  fail "atelion-cli --help: $out"
version=$(dpkg-deb -f "$deb" Version)
for program in atelion atelion-cli atelion-sim; do
  out=$("$root/usr/bin/$program" --version 2>&1) && [[ $out == "$program $version (git "* ]] ||
    fail "$program --version: $out (package version $version)"
done
example="$root/usr/share/atelion/Examples/茶叶整形机.QV3"
out=$("$root/usr/bin/atelion-cli" check "$example" 2>&1) || fail "installed check: $out"
"$root/usr/bin/atelion" --render "$example" --page 1 -o page1.png > render.log 2>&1 ||
  fail "installed --render: $(cat render.log)"
[ "$(head -c 8 page1.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "--render wrote no PNG"
"$root/usr/bin/atelion-cli" compile "$example" -o image.bin > compile.log 2>&1 ||
  fail "installed compile: $(cat compile.log)"
"$root/usr/bin/atelion-sim" image.bin --snapshot screen.png > sim.log 2>&1 ||
  fail "installed atelion-sim: $(cat sim.log)"
[ "$(head -c 8 screen.png 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "atelion-sim wrote no PNG"

exit $((failures > 0))
