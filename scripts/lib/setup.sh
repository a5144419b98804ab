# Shared by the scripts: installs what is missing and builds a preset. Source it; do not run it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# install_packages PACKAGE...: installs those that are missing.
install_packages() {
    local installed missing sudo=()
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p')
    mapfile -t missing < <(printf '%s\n' "$@" | grep -vxFf <(echo "$installed"))
    ((${#missing[@]})) || return 0
    if ((EUID != 0)) && ! command -v sudo >/dev/null; then
        echo "$0 must install Debian packages that are missing (${missing[*]})," \
            "which needs root or sudo: run it as root, or install sudo." >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

# unpack_npm_package NAME VERSION SHA256
unpack_npm_package() {
    local name=$1 version=$2 digest=$3
    local folder=$root/build/npm/$name tarball
    [[ -e $folder/.unpacked-$version ]] && return
    echo "Fetching $name $version"
    command -v npm >/dev/null || install_packages npm
    rm -rf "$folder"
    mkdir -p "$folder"
    tarball=$folder/$(cd "$folder" && npm pack --loglevel=error --ignore-scripts "$name@$version")
    sha256sum --check --quiet <<<"$digest  $tarball"
    tar -xzmf "$tarball" -C "$folder" --strip-components=1 --no-same-owner
    mv "$tarball" "$folder/.unpacked-$version"
    truncate -s 0 "$folder/.unpacked-$version"
}

# set_up program|development
set_up() {
    local last='$' name version digest
    [[ $1 == program ]] && last='/^\[development\]/'
    # shellcheck disable=SC2046  # one word per package
    install_packages $(sed -n "1,${last}{/^[#[]/!p}" "$root/scripts/debian-packages.txt")
    while read -r name version digest; do
        unpack_npm_package "$name" "$version" "$digest" </dev/null
    done < <(grep -v '^#' "$root/scripts/npm-packages.txt")
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [[ -e $root/build/$preset/build.ninja ]] || cmake -S "$root" --preset "$preset"
    cmake --build "$root/build/$preset" --target "${@:-all}"
}
