#!/usr/bin/env bash
# Checks a package of the program as a user's system would see it. A Debian package: lintian (no
# errors, no warnings but those kept in packaging/lintian-kept.txt), desktop-file-validate,
# appstreamcli validate, and the layout of the files unpacked into a temporary root. An RPM
# package: its header (Russian summary and description, licence, address, packager, changelog,
# the Qt MySQL driver among its requirements), the files and folders it owns, no RPATH, and
# rpmlint (no errors, no warnings but those kept in packaging/rpmlint-kept.txt).
#
#   scripts/check-package.sh <package.deb | package.rpm>
#   scripts/check-package.sh --build <cmake build folder>       # runs CPack (DEB) in that folder first
#   scripts/check-package.sh --build-rpm <cmake build folder>   # the same with an RPM package
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "${1:-}" = "--build" ]; then
    build=$2
    cmake --build "$build" --target kevran-arm kevran-package-files >/dev/null
    (cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
    deb=$(ls "$work"/out/kevran-arm_*.deb)
elif [ "${1:-}" = "--build-rpm" ]; then
    build=$2
    cmake --build "$build" --target kevran-arm kevran-package-files >/dev/null
    # CPack names the rpm build recipe it writes on the error stream: shown only when it fails.
    (cd "$build" && cpack -G RPM -B "$work/out" >/dev/null 2>"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
    deb=$(ls "$work"/out/kevran-arm-*.rpm)
else
    deb=$1
fi

failures=0
fail() { echo "ОШИБКА: $*"; failures=$((failures + 1)); }

# What the package installs, the same in both kinds.
sizes=(16 22 24 32 48 64 128 256)
expected=(
    usr/bin/kevran-arm
    usr/share/applications/kevran-arm.desktop
    usr/share/icons/hicolor/scalable/apps/kevran-arm.svg
    usr/share/metainfo/example.kevran.arm.metainfo.xml
    usr/share/man/man1/kevran-arm.1.gz
    usr/share/doc/kevran-arm/copyright
    usr/share/doc/kevran-arm/changelog.gz
)
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/kevran-arm.png")
done

# --- RPM package ---
check_rpm() {
    local rpmfile=$1 q
    q() { rpm -qp --nosignature --qf "$1" "$rpmfile" 2>/dev/null; }
    local version
    version=$(q '%{VERSION}')
    [ "$(q '%{NAME}')" = kevran-arm ] || fail "имя пакета не kevran-arm"
    case "$(basename "$rpmfile")" in
        kevran-arm-"$version"-*.*.rpm) ;;
        *) fail "имя файла $(basename "$rpmfile") не kevran-arm-${version}-<выпуск>.<архитектура>.rpm" ;;
    esac

    # The header: Russian texts, the licence of packaging/copyright, the address, the packager.
    q '%{SUMMARY}' | grep -q 'школьного координатора' || fail "краткое описание не русское: $(q '%{SUMMARY}')"
    q '%{DESCRIPTION}' | grep -q 'координатор' || fail "описание не русское: $(q '%{DESCRIPTION}')"
    q '%{DESCRIPTION}' | grep -qi 'DESCRIPTION\|this is' && fail "описание — заглушка CPack"
    [ "$(q '%{LICENSE}')" = LicenseRef-proprietary ] || fail "лицензия не та: $(q '%{LICENSE}')"
    grep -q 'LicenseRef-proprietary' "$source_dir/packaging/copyright" || fail "в packaging/copyright другая лицензия"
    [ "$(q '%{URL}')" = https://kevran.example/ ] || fail "адрес не тот: $(q '%{URL}')"
    q '%{PACKAGER}' | grep -q '«Кевран» <info@kevran.example>' || fail "нет сборщика пакета: $(q '%{PACKAGER}')"
    [ "$(q '%{PREFIXES}')" = "(none)" ] || fail "пакет перемещаемый: $(q '%{PREFIXES}')"

    # The changelog is the project's: each entry of packaging/changelog under its version.
    local changelog entries
    changelog=$(rpm -qp --nosignature --changelog "$rpmfile" 2>/dev/null)
    echo "$changelog" | head -1 | grep -q "^\* .* - ${version}-" || fail "первая запись журнала изменений не версии $version: $(echo "$changelog" | head -1)"
    entries=$(grep -c '^ -- ' "$source_dir/packaging/changelog")
    [ "$(echo "$changelog" | grep -c '^\* ')" = "$entries" ] || fail "в журнале изменений не $entries записей"
    while read -r item; do
        echo "$changelog" | grep -qF -- "- $item" || fail "в журнале изменений нет «$item»"
    done < <(sed -n 's/^  \* //p' "$source_dir/packaging/changelog")

    # The database driver is a plugin: required by name (the system's package or the plugin file).
    local requires
    requires=$(rpm -qp --nosignature --requires "$rpmfile" 2>/dev/null)
    echo "$requires" | grep -Eq '(^|/)libqsqlmysql\.so$|^[A-Za-z0-9._+-]*(mysql|MYSQL|mariadb)[A-Za-z0-9._+-]*$' \
        || fail "пакет не требует драйвер MySQL для Qt: $(echo "$requires" | tr '\n' ' ')"
    for needed in 'libQt6Widgets.so.6()' 'libQt6Sql.so.6()' 'libmariadb.so.3()'; do
        echo "$requires" | grep -qF "$needed" || fail "в зависимостях нет $needed"
    done

    # Its own files, and of the folders only its documentation folder: the others are the system's.
    local files dirs
    files=$(rpm -qp --nosignature --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpmfile" 2>/dev/null)
    dirs=$(echo "$files" | awk '$1 ~ /^d/ {print $2}')
    [ "$dirs" = /usr/share/doc/kevran-arm ] || fail "пакет владеет папками: $(echo "$dirs" | tr '\n' ' ')"
    local actual wanted
    actual=$(echo "$files" | awk '$1 !~ /^d/ {print substr($2, 2)}' | sort)
    wanted=$(printf '%s\n' "${expected[@]}" | sort)
    if [ "$actual" != "$wanted" ]; then
        fail "состав пакета не тот:"
        diff <(echo "$wanted") <(echo "$actual") || true
    fi
    rpm -qp --nosignature --qf '[%{FILEFLAGS:fflags} %{FILENAMES}\n]' "$rpmfile" 2>/dev/null \
        | grep -q '^d.* /usr/share/doc/kevran-arm/changelog.gz$' || fail "журнал изменений не помечен как документация"

    # No RPATH: the program takes its libraries from the system's folders.
    local root=$work/root
    mkdir -p "$root"
    (cd "$root" && rpm2cpio "$rpmfile" | cpio -idm --quiet) || fail "пакет не распаковывается"
    if readelf -d "$root/usr/bin/kevran-arm" | grep -Eq 'RPATH|RUNPATH'; then
        fail "у программы есть RPATH: $(readelf -d "$root/usr/bin/kevran-arm" | grep -E 'RPATH|RUNPATH')"
    fi
    local reported
    reported=$("$root/usr/bin/kevran-arm" --version) || fail "kevran-arm --version не выполнилась"
    [ "$reported" = "kevran-arm $version" ] || fail "программа сообщает «$reported», а пакет — $version"

    # rpmlint on the package signed with a key of the test's own, which a database of rpm's own
    # trusts (an unsigned package, or one signed with an unknown key, is an error).
    local signer=check@kevran.example signed=$work/signed/$(basename "$rpmfile")
    mkdir -p "$work/signed" "$work/rpmdb" "$work/home"
    mkdir -m 700 "$work/gnupg"
    printf '%%_dbpath %s\n%%__gpg %s\n%%_gpg_name %s\n' "$work/rpmdb" "$(command -v gpg)" "$signer" >"$work/home/.rpmmacros"
    (
        export HOME=$work/home GNUPGHOME=$work/gnupg
        gpg --batch --quiet --passphrase '' --quick-gen-key "Kevran package check <$signer>" rsa2048 sign never
        gpg --batch --armor --export "$signer" >"$work/key.asc"
        rpm --initdb && rpm --import "$work/key.asc"
        cp "$rpmfile" "$signed"
        rpmsign --addsign "$signed"
    ) >"$work/sign.log" 2>&1 || fail "пакет не подписывается: $(cat "$work/sign.log")"
    local kept out
    kept=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$source_dir/packaging/rpmlint-kept.txt" | awk '{print $1}')
    out=$(HOME=$work/home rpmlint -c "$source_dir/packaging/rpmlint.toml" "$signed" 2>&1 || true)
    echo "$out" | grep -E '^[^ ]+: [EW]: ' | sed 's/^/rpmlint: /'
    while read -r line; do
        [ -n "$line" ] || continue
        local check
        check=$(echo "$line" | awk '{print $3}')
        case "$line" in
            *": E: "*) fail "rpmlint: $line" ;;
            *": W: "*) echo "$kept" | grep -qx "$check" || fail "rpmlint (предупреждение не из списка оставленных): $line" ;;
        esac
    done < <(echo "$out" | grep -E '^[^ ]+: [EW]: ')
    echo "$out" | grep -q 'packages and 0 specfiles checked' || fail "rpmlint не проверил пакет: $out"
}

case "$deb" in
    *.rpm)
        check_rpm "$deb"
        if [ "$failures" -ne 0 ]; then
            echo "Пакет $(basename "$deb"): ошибок $failures"
            exit 1
        fi
        echo "Пакет $(basename "$deb") в порядке"
        exit 0
        ;;
esac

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
