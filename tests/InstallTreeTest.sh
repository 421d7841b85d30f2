#!/usr/bin/env bash
# cmake --install of the build tree into a scratch prefix, then the installed copy on its own:
# the program folder with its data, skin and tools, the relative links on the search path, run
# paths that lead from each binary to the libraries beside it (never into the build tree), the
# files the desktop and udev read, and the installed orvekctl working from there.
#   InstallTreeTest.sh <build folder> <source folder>
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
program=$prefix/lib/orvek-driver
app_id=example.orvek.Driver
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

# ---- the program folder and the files around it ----
for file in orvek-driver orvekctl libplatform.so libtessel.so BurnTool/burntool config.xml \
    device/kestrel.xml language/1033.lan language/2052.lan firmware/7a3c_1101_1.0.12.fwpkg \
    skins/theme1/Cindral.ico \
    ../udev/rules.d/70-orvek.rules \
    ../../share/applications/$app_id.desktop ../../share/metainfo/$app_id.metainfo.xml \
    ../../share/man/man1/orvek-driver.1.gz ../../share/man/man1/orvekctl.1.gz \
    ../../share/bash-completion/completions/orvekctl; do
  [[ -f "$program/$file" ]] || fail "not installed: $file"
done
# Data of the source tree and the build tree that is no part of the program.
for stray in udev completion device/README.md firmware/README.md; do
  [[ ! -e "$program/$stray" ]] || fail "installed although no part of the program folder: $stray"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
  if [[ ! -f "$icon" ]]; then
    fail "no icon of $size pixels"
    continue
  fi
  # PNG header: the width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [[ "$w" == "$size" && "$h" == "$size" ]] || fail "icon of $size pixels is $w x $h"
done

# ---- links on the search path, relative and leading to the program folder ----
for command in orvek-driver orvekctl; do
  link=$prefix/bin/$command
  [[ -L "$link" ]] || fail "bin/$command is no link"
  [[ "$(readlink "$link")" == "../lib/orvek-driver/$command" ]] || fail "bin/$command leads to $(readlink "$link")"
  [[ "$(readlink -f "$link")" == "$(readlink -f "$program/$command")" ]] || fail "bin/$command does not reach the program"
done

# ---- run paths: relative to the binary, none into the build tree ----
runpath() { readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p'; }
for binary in orvek-driver orvekctl libtessel.so; do
  [[ "$(runpath "$program/$binary")" == '$ORIGIN' ]] || fail "$binary run path: $(runpath "$program/$binary")"
done
[[ "$(runpath "$program/BurnTool/burntool")" == '$ORIGIN/..' ]] || fail "burntool run path: $(runpath "$program/BurnTool/burntool")"
for binary in orvek-driver orvekctl libtessel.so libplatform.so BurnTool/burntool; do
  if readelf -d "$program/$binary" | grep -F -q "$build"; then fail "$binary names the build tree"; fi
  # Every library of the project comes from the program folder.
  ldd "$program/$binary" | grep -E 'lib(platform|tessel)\.so' | grep -v -F "=> $program/" && fail "$binary loads a library from elsewhere"
done

# ---- the desktop's files ----
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
grep -q "^Exec=orvek-driver$" "$desktop" || fail "the desktop entry does not start orvek-driver"
grep -q "^Icon=$app_id$" "$desktop" || fail "the desktop entry names another icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --no-color "$metainfo" >/dev/null || fail "appstreamcli validate"
fi
# Each screenshot the AppStream data shows is a picture of docs/.
shots=$(sed -n 's|.*<image>.*/\([^/<]*\.png\)</image>.*|\1|p' "$metainfo")
[[ -n "$shots" ]] || fail "no screenshots in the AppStream data"
for shot in $shots; do
  [[ -f "$source/docs/$shot" ]] || fail "screenshot $shot is not in docs/"
done

# ---- the installed orvekctl on its own ----
mkdir -p "$scratch/home" "$scratch/run" && chmod 700 "$scratch/run"
if ! out=$(env -i PATH="$PATH" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
    XDG_RUNTIME_DIR="$scratch/run" ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    "$prefix/bin/orvekctl" --simulate show --json); then
  fail "installed orvekctl --simulate show --json failed"
elif [[ "$out" != *'"name": "ORVEK Kestrel"'* ]]; then
  fail "installed orvekctl showed: $out"
fi

if ((failures)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "installed tree in order"
