#!/usr/bin/env bash
# Checks a Debian package of the program as a user's system would see it: lintian (no errors, no
# warnings but those kept in packaging/lintian-kept.txt), desktop-file-validate, appstreamcli
# validate, and the layout of the files unpacked into a temporary root.
#
#   scripts/check-package.sh <package.deb>
#   scripts/check-package.sh --build <cmake build folder>   # runs CPack in that folder first
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "${1:-}" = "--build" ]; then
    build=$2
    cmake --build "$build" --target kevran-arm kevran-package-files >/dev/null
    (cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
    deb=$(ls "$work"/out/kevran-arm_*.deb)
else
    deb=$1
fi

failures=0
fail() { echo "ОШИБКА: $*"; failures=$((failures + 1)); }

# --- control fields ---
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
[ "$(dpkg-deb -f "$deb" Package)" = kevran-arm ] || fail "имя пакета не kevran-arm"
for needed in libqt6widgets6 libqt6sql6 libqt6sql6-mysql libqt6core6; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$needed" || fail "в зависимостях нет $needed: $depends"
done
case "$(basename "$deb")" in
    kevran-arm_"$version"_*.deb) ;;
    *) fail "имя файла $(basename "$deb") не kevran-arm_${version}_<архитектура>.deb" ;;
esac

# --- layout ---
root=$work/root
dpkg-deb -x "$deb" "$root"
expected=(
    usr/bin/kevran-arm
    usr/share/applications/kevran-arm.desktop
    usr/share/icons/hicolor/scalable/apps/kevran-arm.svg
    usr/share/metainfo/example.kevran.arm.metainfo.xml
    usr/share/man/man1/kevran-arm.1.gz
    usr/share/doc/kevran-arm/copyright
    usr/share/doc/kevran-arm/changelog.gz
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/kevran-arm.png")
done
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
    fail "состав пакета не тот:"
    diff <(echo "$wanted") <(echo "$actual") || true
fi
[ -x "$root/usr/bin/kevran-arm" ] || fail "программа не исполняемая"
# Nothing outside /usr, no folder a user's system does not expect.
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "файлы вне /usr: $outside"

# Each bitmap icon has the size its folder names.
for size in "${sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/kevran-arm.png
    [ -f "$png" ] || continue
    got=$(/usr/bin/python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png") \
        || got="не PNG"
    [ "$got" = "${size}x${size}" ] || fail "значок ${size}x${size}: $got"
done

# The version the program reports is the package's, and so is the one AppStream gives.
reported=$("$root/usr/bin/kevran-arm" --version) || fail "kevran-arm --version не выполнилась"
[ "$reported" = "kevran-arm $version" ] || fail "программа сообщает «$reported», а пакет — $version"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/example.kevran.arm.metainfo.xml" \
    || fail "в описании AppStream нет выпуска $version"

# The desktop entry: the name, a Russian comment, the two categories, the program and its icon.
desktop=$root/usr/share/applications/kevran-arm.desktop
grep -qx 'Name=АРМ школьного координатора' "$desktop" || fail "Name в пункте меню не тот"
grep -q '^Comment=.*школ' "$desktop" || fail "нет русского Comment в пункте меню"
grep -qx 'Categories=Education;Office;' "$desktop" || fail "Categories в пункте меню не Education;Office;"
grep -qx 'Exec=kevran-arm' "$desktop" || fail "Exec в пункте меню не kevran-arm"
grep -qx 'Icon=kevran-arm' "$desktop" || fail "Icon в пункте меню не kevran-arm"

# --- validators ---
if ! out=$(desktop-file-validate "$desktop" 2>&1) || echo "$out" | grep -q 'error:'; then
    fail "desktop-file-validate: $out"
fi
echo "$out" | sed '/^$/d; s/^/desktop-file-validate: /'
if ! out=$(appstreamcli validate --no-net "$root/usr/share/metainfo/example.kevran.arm.metainfo.xml" 2>&1); then
    fail "appstreamcli validate: $out"
fi
echo "$out" | grep -E '^[EWI]:' | sed 's/^/appstreamcli: /' || true

# The manual page is Russian and man reads it without complaint.
man_out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/kevran-arm.1.gz" 2>&1 >/dev/null) || true
[ -z "$man_out" ] || fail "man: $man_out"
zcat "$root/usr/share/man/man1/kevran-arm.1.gz" | grep -q 'АРМ школьного координатора' || fail "справочная страница не русская"

# lintian: no errors; warnings only those kept, with their reasons, in packaging/lintian-kept.txt.
kept=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$source_dir/packaging/lintian-kept.txt" | awk '{print $1}')
lintian_out=$(lintian --no-cfg "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "$lintian_out" | sed '/^$/d; s/^/lintian: /'
while read -r line; do
    [ -n "$line" ] || continue
    tag=$(echo "$line" | awk '{print $3}')
    case "$line" in
        E:*) fail "lintian: $line" ;;
        W:*) echo "$kept" | grep -qx "$tag" || fail "lintian (предупреждение не из списка оставленных): $line" ;;
    esac
done <<<"$lintian_out"

if [ "$failures" -ne 0 ]; then
    echo "Пакет $(basename "$deb"): ошибок $failures"
    exit 1
fi
echo "Пакет $(basename "$deb") в порядке"
