#!/usr/bin/env bash
# Builds the Debian package of the program: a Release build in build-package/ with the given
# CMake cache values (the same -D… as the centre's build), then CPack. Prints the package's path.
#
#   scripts/package.sh -DKEVRAN_DB_HOST_INTERNET=db.example.org -DKEVRAN_DB_TLS_CA_FILE=… …
#
# KEVRAN_PACKAGE_BUILD_DIR chooses another build folder (the tests use one of their own).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh
build=${KEVRAN_PACKAGE_BUILD_DIR:-build-package}

# Debian's hardening: stack protector, fortified functions, read-only relocations, bind now.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The build folder's path must not end up in the binary.
cflags="$cflags -ffile-prefix-map=$PWD=."

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build "$build" --parallel 2 --target kevran-arm kevran-package-files
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
ls "$PWD/$build"/kevran-arm_"${version}"_*.deb
