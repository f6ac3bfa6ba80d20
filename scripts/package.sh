#!/usr/bin/env bash
# Builds the packages of the program: a Release build in build-package/ with the given CMake cache
# values (the same -D… as the centre's build), then CPack. On Debian it makes the Debian package and
# the RPM package; on an rpm-based distribution (ALT, RED OS, ROSA), where an RPM package must be
# built to suit that distribution's Qt and MariaDB client, the RPM package only. Prints the paths.
#
#   scripts/package.sh -DKEVRAN_DB_HOST_INTERNET=db.example.org -DKEVRAN_DB_TLS_CA_FILE=… …
#
# KEVRAN_PACKAGE_BUILD_DIR chooses another build folder (the tests use one of their own).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${KEVRAN_PACKAGE_BUILD_DIR:-build-package}
if command -v dpkg-buildflags >/dev/null; then
    scripts/install-deps.sh
    # Debian's hardening: stack protector, fortified functions, read-only relocations, bind now.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    ldflags=$(dpkg-buildflags --get LDFLAGS)
elif command -v rpmbuild >/dev/null; then
    # The distribution's own compiler and linker flags, as its packages are built with.
    cflags=$(rpm --eval '%{?optflags}')
    ldflags=$(rpm --eval '%{?build_ldflags}')
else
    echo "Нет ни dpkg-buildflags (Debian), ни rpmbuild (rpm-based системы): пакет собрать нечем." >&2
    exit 1
fi
# The build folder's path must not end up in the binary.
cflags="$cflags -ffile-prefix-map=$PWD=."

generators=()
command -v dpkg-deb >/dev/null && command -v dpkg-buildflags >/dev/null && generators+=(DEB)
command -v rpmbuild >/dev/null && generators+=(RPM)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build "$build" --parallel 2 --target kevran-arm kevran-package-files
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for generator in "${generators[@]}"; do
    (cd "$build" && cpack -G "$generator" >/dev/null 2>"cpack-$generator.log") || { cat "$build/cpack-$generator.log" >&2; exit 1; }
    case "$generator" in
        DEB) ls "$PWD/$build"/kevran-arm_"${version}"_*.deb ;;
        RPM) ls "$PWD/$build"/kevran-arm-"${version}"-*.rpm ;;
    esac
done
