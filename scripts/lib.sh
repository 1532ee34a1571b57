# Shared by the scripts: the checkout's root, the build folders, package installation.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_native="$root/build/native"
build_sanitize="$root/build/sanitize"
build_win64="$root/build/win64"
build_release="$root/build/release"
# TRELMOR_JOBS limits the build and test jobs where several builds share the machine.
jobs=${TRELMOR_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Installs the packages of scripts/packages.txt that are missing (Debian, as root or through sudo).
ensure_packages() {
    local missing=()
    while read -r pkg; do
        case "$pkg" in ''|'#'*) continue ;; esac
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done < "$root/scripts/packages.txt"
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures and builds a CMake tree with warnings as errors: build_tree DIR [cmake options...]. The
# options are given at every call, so a tree configured before an option changed takes the new value.
build_tree() {
    local dir=$1
    shift
    local generator=()
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S "$root" -B "$dir" "${generator[@]}" -DTRELMOR_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}
