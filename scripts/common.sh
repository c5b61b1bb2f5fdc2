# Shared by scripts/run, scripts/test and scripts/bench: install what is missing, then configure and build.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

install_missing_packages() {
    local missing=()
    local pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done < "$ROOT/scripts/packages"
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [[ $(id -u) -ne 0 ]] && sudo="sudo"
        $sudo apt-get update -q
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

# One build folder with one set of flags for scripts/run, scripts/test and scripts/bench, so that
# going from one to another rebuilds nothing: warnings as errors, no debug info (it would only
# slow the build). Builds the targets named, or everything when none is.
build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_WERROR=ON -DVQ_DEBUG_INFO=OFF
    local targets=()
    (($#)) && targets=(--target "$@")
    cmake --build "$BUILD" --parallel "$(nproc)" "${targets[@]}"
}
