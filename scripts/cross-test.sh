#!/usr/bin/env bash
# Cross-builds the portable targets (the engine core, the GLES 2 renderer, the game and their test suites)
# for a phone ABI with Debian's cross compiler and runs the suites under qemu-user. arm64 stands for
# Android's arm64-v8a, armhf for armeabi-v7a: the same data model (plain char unsigned; on armhf, 32-bit
# long, size_t and pointers), though not the same C library.
#
# The libraries come from a sysroot of the architecture's Debian packages, fetched with apt-get download
# through an apt state of the build folder's own and unpacked with dpkg -x; nothing is installed on the
# machine. The sysroot is kept in build-ABI/ and made again when the package list below changes.
#
# Usage: scripts/cross-test.sh arm64|armhf [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

abi=${1:-}
case "$abi" in
arm64)
    triple=aarch64-linux-gnu
    qemu=qemu-aarch64
    ;;
armhf)
    triple=arm-linux-gnueabihf
    qemu=qemu-arm
    ;;
*)
    echo "usage: $0 arm64|armhf [ctest arguments...]" >&2
    exit 2
    ;;
esac
shift

# What the portable targets link and the suites need at run time: the C and C++ runtimes for qemu (the
# cross compiler brings its own for linking), the libraries with their headers, and Mesa, on which the
# GLES 2 renderer draws offscreen through EGL.
packages=(libc6 libstdc++6 libgcc-s1
          libjsoncpp-dev libpugixml-dev libspng-dev libfreetype-dev libharfbuzz-dev libgtest-dev libgmock-dev
          libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri)
# The cross compiler's own C and C++ development files win over the architecture's packages of them.
toolchain_packages='^(libc6-dev|linux-libc-dev|libcrypt-dev|libnsl-dev|libtirpc-dev|libstdc\+\+-[0-9]+-dev|libgcc-[0-9]+-dev)$'

scripts/deps.sh "g++-$triple" qemu-user

build=build-$abi
sysroot=$PWD/$build/sysroot
apt_dir=$PWD/$build/apt
jobs=${WOBBLET_JOBS:-$(nproc)}

apt_options=(-o "Dir::State=$apt_dir/state" -o "Dir::State::status=$apt_dir/status" -o "Dir::Cache=$apt_dir/cache"
             -o "APT::Architecture=$abi" -o "APT::Architectures::=$abi" -o "APT::Sandbox::User=$(id -un)"
             -o Debug::NoLocking=1 -o Acquire::Languages=none)

# Prints "name<TAB>Multi-Arch<TAB>Architecture<TAB>dependencies" for each package name given.
describe_packages() {
    apt-cache "${apt_options[@]}" show --no-all-versions "$@" 2>/dev/null | awk '
        /^Package:/ { name = $2; multiarch = "no"; arch = ""; depends = "" }
        /^Multi-Arch:/ { multiarch = $2 }
        /^Architecture:/ { arch = $2 }
        /^(Pre-)?Depends:/ { sub(/^[^:]*: /, ""); depends = depends (depends == "" ? "" : ", ") $0 }
        /^$/ && name != "" { print name "\t" multiarch "\t" arch "\t" depends; name = "" }
        END { if (name != "") print name "\t" multiarch "\t" arch "\t" depends }'
}

# The packages named and, of their dependencies, the libraries of the same architecture (Multi-Arch:
# same), recursively. Tools and data that a dependency names (python3, *-bin, arch-independent files)
# are not needed to link or run. Of alternatives, the first that exists is taken.
resolve_packages() {
    declare -A multiarch=() arch=() depends=() wanted=()
    local level=("$@") next groups unknown name group candidate
    remember "${level[@]}"
    while [ ${#level[@]} -gt 0 ]; do
        groups=()
        for name in "${level[@]}"; do
            wanted[$name]=1
            IFS=',' read -ra deps <<<"${depends[$name]:-}"
            for group in "${deps[@]}"; do
                groups+=("$(sed 's/([^)]*)//g; s/:any//g; s/|/ /g' <<<"$group")")
            done
        done
        unknown=()
        for group in "${groups[@]}"; do
            for candidate in $group; do
                [ -z "${arch[$candidate]:-}" ] && unknown+=("$candidate")
            done
        done
        [ ${#unknown[@]} -gt 0 ] && remember "${unknown[@]}"
        next=()
        for group in "${groups[@]}"; do
            for candidate in $group; do
                [ -n "${arch[$candidate]:-}" ] || continue
                if [ -z "${wanted[$candidate]:-}" ] && [ "${multiarch[$candidate]}" = same ] &&
                    [ "${arch[$candidate]}" != all ] && ! [[ "$candidate" =~ $toolchain_packages ]]; then
                    wanted[$candidate]=1
                    next+=("$candidate")
                fi
                break
            done
        done
        level=("${next[@]}")
    done
    printf '%s\n' "${!wanted[@]}"
}

# Notes what apt knows of the packages named (resolve_packages's tables); a name without a candidate
# (a virtual package) stays unknown.
remember() {
    local name ma architecture deps
    while IFS=$'\t' read -r name ma architecture deps; do
        multiarch[$name]=$ma
        arch[$name]=$architecture
        depends[$name]=$deps
    done < <(describe_packages "$@")
}

make_sysroot() {
    rm -rf "$sysroot" "$apt_dir"
    mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$sysroot"
    touch "$apt_dir/status"
    apt-get "${apt_options[@]}" -qq update
    local resolved
    mapfile -t resolved < <(resolve_packages "${packages[@]}" | sort -u)
    echo "Unpacking ${#resolved[@]} $abi packages into $sysroot"
    (cd "$apt_dir/cache/archives" && apt-get "${apt_options[@]}" -qq download "${resolved[@]/%/:$abi}")
    for deb in "$apt_dir"/cache/archives/*.deb; do
        dpkg -x "$deb" "$sysroot"
        rm "$deb"
    done
    # Links that name an absolute path would lead out of the sysroot; make them point inside it.
    find "$sysroot" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
        ln -sfn "$sysroot$(readlink "$link")" "$link"
    done
    printf '%s\n' "${packages[@]}" >"$sysroot/.packages"
}

if ! cmp -s <(printf '%s\n' "${packages[@]}") "$sysroot/.packages" 2>/dev/null; then
    time make_sysroot
fi

echo "Building the portable targets for $abi"
time {
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/DebianCross.cmake" \
        -DWOBBLET_CROSS_TRIPLE="$triple" -DWOBBLET_CROSS_SYSROOT="$sysroot" -DWOBBLET_CROSS_EMULATOR="$qemu" \
        -DWOBBLET_DESKTOP=OFF -DWOBBLET_JNI=OFF -DWOBBLET_BENCH=OFF -DWOBBLET_WERROR=ON
    cmake --build "$build" -j "$jobs" --target engine_tests game_tests render_tests
}
echo "Running the suites under $qemu"
time ctest --test-dir "$build" -j "$jobs" -L '^(engine|game|render)$' --output-on-failure --timeout 600 "$@"
