#!/bin/bash
# Turns a content folder laid out as ours (scripts/ with init.lua, scriptLib/, media/) into a game
# people can install: a Debian package named after the game that brings our executable, the
# content and a launcher running the one on the other, with the game's own menu entry, icon,
# manual page and user folders. With --windows (and by default when tools/build-windows.sh exists)
# it also makes the Windows zip through that script.
#
# Usage: tools/ship.sh CONTENT_DIR --name=NAME --version=V [--icon=PNG] [--company=NAME]
#                      [--maintainer="Name <mail>"] [--copyright=FILE] [--out=DIR] [--windows | --no-windows]
#   NAME      the game's title: the menu entry, the package ("Moth and Lantern" -> moth-and-lantern)
#             and, with the company, the user folders ($XDG_DATA_HOME/<Company>/<Title>, letters
#             and digits only), so two shipped games never share saves. The window's caption is
#             the content's `title` global, else the company.
#   --company the maker, for the user folders (default: the game's name)
#   --icon    a square PNG (default: our own icon); installed in the hicolor theme at its size
#   --out     where the package goes (default build-ship/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() { echo "usage: $0 CONTENT_DIR --name=NAME --version=V [--icon=PNG] [--company=NAME] [--maintainer=...] [--copyright=FILE] [--out=DIR] [--windows|--no-windows]" >&2; exit 2; }
fail() { echo "ship: $*" >&2; exit 1; }

content="" name="" version="" icon="" company="" maintainer="" copyright="" out="$root/build-ship" windows=auto
for arg in "$@"; do
  case $arg in
    --name=*) name=${arg#--name=} ;;
    --version=*) version=${arg#--version=} ;;
    --icon=*) icon=$(realpath "${arg#--icon=}") ;;
    --company=*) company=${arg#--company=} ;;
    --maintainer=*) maintainer=${arg#--maintainer=} ;;
    --copyright=*) copyright=$(realpath "${arg#--copyright=}") ;;
    --out=*) out=${arg#--out=} ;;
    --windows) windows=yes ;;
    --no-windows) windows=no ;;
    -*) usage ;;
    *) [ -z "$content" ] || usage; content=$arg ;;
  esac
done
[ -n "$content" ] && [ -n "$name" ] && [ -n "$version" ] || usage
[ -d "$content" ] || fail "$content is not a folder"
content=$(cd "$content" && pwd)
[ -f "$content/scripts/init.lua" ] || fail "$content has no scripts/init.lua (a content folder holds scripts/, scriptLib/, media/)"
company=${company:-$name}

# The names reach a shell script, a desktop entry and the package's control file.
for value in "$name" "$company"; do
  [[ $value =~ ^[A-Za-z0-9][A-Za-z0-9\ ._\&\'!+-]*$ ]] ||
    fail "\"$value\": a name holds letters, digits, blanks and . _ & ' ! + - (and starts with a letter or digit)"
done
[[ $version =~ ^[0-9][A-Za-z0-9.+~]*$ ]] || fail "--version=$version: a version starts with a digit (then letters, digits, . + ~)"
package=$(echo "$name" | tr '[:upper:]' '[:lower:]' | sed -e 's/[^a-z0-9]\+/-/g' -e 's/^-//' -e 's/-$//')
[ ${#package} -ge 2 ] || fail "\"$name\" gives no package name"
[ "$package" != gravelight ] || fail "\"$name\" is the bundled game's package name; choose another"
maintainer=${maintainer:-"$company <games@$package.invalid>"}
# A square PNG of a size the hicolor theme has a folder for (another size would not be found).
icon_width() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$1 is not a PNG file"
  local w h
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$1")
  [ "$w" = "$h" ] || fail "$1 is ${w}x$h: an icon is square"
  [[ " 16 22 24 32 48 64 96 128 192 256 512 " == *" $w "* ]] || fail "$1 is ${w}x$h: use 16, 24, 32, 48, 64, 128, 256 or 512"
  echo "$w"
}
[ -z "$icon" ] || { [ -f "$icon" ] || fail "--icon: $icon is missing"; icon_width "$icon" >/dev/null; }
[ -z "$copyright" ] || [ -f "$copyright" ] || fail "--copyright: $copyright is missing"

# Our executable, built as the bundled game's package is.
bash "$root/tools/package.sh" --build-only >/dev/null
build=$root/build-package/build
exe=$build/src/gravelight

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/root
data=$stage/usr/share/$package
mkdir -p "$stage/usr/games" "$stage/usr/lib/$package" "$data" "$stage/usr/share/applications" \
  "$stage/usr/share/man/man6" "$stage/usr/share/doc/$package"

install -m 755 -s "$exe" "$stage/usr/lib/$package/gravelight"
for folder in scripts scriptLib media; do
  [ ! -d "$content/$folder" ] || cp -a "$content/$folder" "$data/"
done
# Links: one into a Debian font package stays a (relative) link and the package depends on that
# font package; any other is replaced by the file it names, so the package holds the whole game.
extra_depends=()
while IFS= read -r -d '' link; do
  target=$(readlink -f "$link") || true
  [ -e "$target" ] || fail "${link#"$data/"} is a broken link"
  if [[ $target == /usr/share/fonts/* ]] && owner=$(dpkg -S "$target" 2>/dev/null); then
    ln -sfn "$(realpath -m --relative-to="$(dirname "/usr/share/$package/${link#"$data/"}")" "$target")" "$link"
    extra_depends+=("${owner%%:*}")
  else
    rm "$link" && cp -a "$target" "$link"
  fi
done < <(find "$data" -type l -print0)
find "$data" -type d -exec chmod 755 {} + && find "$data" -type f -exec chmod 644 {} +

# The launcher finds the executable and the content beside itself (also in an unpacked package).
cat > "$stage/usr/games/$package" <<EOF
#!/bin/sh
# Starts $name: the Gravelight Supper engine on this game's content, with its own user folders.
here=\$(dirname "\$(readlink -f "\$0")")
exec "\$here/../lib/$package/gravelight" --content="\$here/../share/$package" --title="$name" --company="$company" "\$@"
EOF
chmod 755 "$stage/usr/games/$package"

cat > "$stage/usr/share/applications/$package.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=$name
Comment=$name, a game
Exec=/usr/games/$package
Icon=$package
Terminal=false
Categories=Game;
EOF

install_icon() {  # png
  local w
  w=$(icon_width "$1")
  install -D -m 644 "$1" "$stage/usr/share/icons/hicolor/${w}x$w/apps/$package.png"
}
if [ -n "$icon" ]; then
  install_icon "$icon"
else
  for png in "$build"/game/media/icon/gravelight-*.png; do install_icon "$png"; done
fi

bash "$root/tools/gen_manpage.sh" "$exe" "$package" "$name" "$stage/usr/share/man/man6/$package.6.gz"

if [ -n "$copyright" ]; then
  install -m 644 "$copyright" "$stage/usr/share/doc/$package/copyright"
else
  cat > "$stage/usr/share/doc/$package/copyright" <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: $name
Upstream-Contact: $maintainer

Files: *
Copyright: $company
License: other
 The game's scripts and media (/usr/share/$package) are $company's; ask
 them for the terms (tools/ship.sh --copyright=FILE puts their own file here).

Files: usr/lib/$package/gravelight
Copyright: 2026 Ferngrove Studio
License: proprietary
 The Gravelight Supper engine. No licence has been granted yet: all rights
 reserved by Ferngrove Studio.
EOF
fi
printf '%s (%s) unstable; urgency=medium\n\n  * Shipped with the Gravelight Supper engine.\n\n -- %s  %s\n' \
  "$package" "$version" "$maintainer" "$(date -R)" | gzip -9n > "$stage/usr/share/doc/$package/changelog.gz"

# Library dependencies from the binary, as the bundled game's package has them.
mkdir -p "$work/src/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" > "$work/src/debian/control"
shlibs=$(cd "$work/src" && dpkg-shlibdeps -O "$stage/usr/lib/$package/gravelight" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || fail "dpkg-shlibdeps found no dependencies"
depends=$shlibs
for d in $(printf '%s\n' "${extra_depends[@]}" | sort -u); do depends="$d, $depends"; done

mkdir -p "$stage/DEBIAN"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
cat > "$stage/DEBIAN/control" <<EOF
Package: $package
Version: $version
Architecture: amd64
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Section: games
Priority: optional
Description: game on the Gravelight Supper engine: $name
$(echo "$name, shipped on the Gravelight Supper engine: run it from the menu or as \"$package\"; its saves and preferences are kept in its own user folders." | fold -s -w 72 | sed -e 's/ *$//' -e 's/^/ /')
EOF
deb=$out/${package}_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "ship: $deb"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian reports errors in $deb"
fi

windows_script=$root/tools/build-windows.sh
if [ $windows = yes ] || { [ $windows = auto ] && [ -f "$windows_script" ]; }; then
  [ -f "$windows_script" ] || fail "--windows: $windows_script is missing"
  windows_icon=${icon:-$build/game/media/icon/gravelight-256.png}
  # Its --name is a file name (letters, digits, . _ -): the package's name.
  bash "$windows_script" --content="$content" --name="$package" --version="$version" --icon="$windows_icon" --out="$out" \
    --title="$name" --company="$company"
fi
