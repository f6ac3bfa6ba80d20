#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its demo database, its Debian and RPM packages
# and its tests need, when any is missing. Needs root for apt-get; does nothing when all are there.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev libqt6sql6-mysql libgl-dev qt6-translations-l10n
    libxlsxwriter-dev libzip-dev libcurl4-openssl-dev libmariadb-dev
    mariadb-server mariadb-client
    fonts-dejavu-core openssl ca-certificates python3 python3-aiosmtpd python3-html5lib python3-pymysql
    libbenchmark-dev libcrypt-dev
    clang libclang-rt-14-dev
    dpkg-dev librsvg2-bin lintian desktop-file-utils appstream man-db
    rpm rpmlint gpg cpio
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Устанавливаются пакеты: ${missing[*]}"
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
