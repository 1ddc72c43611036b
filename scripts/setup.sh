# Installs what the machine lacks. Sourced by ./dev; once everything is there it needs no network.

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local package missing=() installed
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }')
    for package in $(sed 's/#.*//' "$root/scripts/packages.txt"); do
        grep -qxF -- "$package" <<<"$installed" || missing+=("$package")
    done
    [ ${#missing[@]} = 0 ] && return
    echo "Installing ${missing[*]}"
    as_root apt-get update -qq || echo "Some package lists could not be refreshed; trying those at hand."
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Unpacks Debian's source packages into the current folder. The machine's own package sources are turned into source
# entries inside a private apt state, so that no system file changes.
fetch_sources() {
    mkdir -p apt/lists/partial apt/cache apt/sources.list.d
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ ! -f "$file" ] || sed -n 's/^deb /deb-src /p' "$file"
    done >apt/sources.list
    for file in /etc/apt/sources.list.d/*.sources; do
        [ ! -f "$file" ] || sed 's/^Types:.*/Types: deb-src/' "$file" >"apt/sources.list.d/${file##*/}"
    done
    local apt=(apt-get -qq -o "Dir::Etc::SourceList=$PWD/apt/sources.list"
        -o "Dir::Etc::SourceParts=$PWD/apt/sources.list.d" -o "Dir::State::Lists=$PWD/apt/lists"
        -o "Dir::Cache=$PWD/apt/cache" -o "APT::Sandbox::User=$(id -un)")
    "${apt[@]}" update || true # Third-party repositories often have no sources.
    "${apt[@]}" source "$@"
}

cross_cmake() {
    local source=$1
    shift
    cmake -S "$source" -B "$source/cross" -G Ninja --toolchain "$root/cmake/MinGW.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dependencies" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_TESTING=OFF "$@"
    cmake --build "$source/cross" --target install
}

cross_build_all() {
    fetch_sources flac freetype lame libogg libvorbis wavpack
    (
        cd lame-*/
        ./configure --host=x86_64-w64-mingw32 --prefix="$dependencies" --disable-shared --disable-frontend \
            --disable-decoder --disable-gtktest CFLAGS=-O2
        make -j"$(nproc)" install
    ) &
    local lame=$!
    cross_cmake libogg-*/ -DINSTALL_DOCS=OFF
    cross_cmake libvorbis-*/
    cross_cmake flac-*/ -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF \
        -DINSTALL_MANPAGES=OFF -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
    cross_cmake freetype-*/ -DFT_DISABLE_{ZLIB,BZIP2,PNG,HARFBUZZ,BROTLI}=ON
    cross_cmake wavpack-*/ -DBUILD_SHARED_LIBS=ON -DCMAKE_SHARED_LINKER_FLAGS=-static -DWAVPACK_ENABLE_ASM=OFF \
        -DWAVPACK_BUILD_{PROGRAMS,COOLEDIT_PLUGIN,WINAMP_PLUGIN}=OFF -DWAVPACK_INSTALL_DOCS=OFF
    wait $lame
}

build_dependencies() {
    [ -e "$dependencies/complete" ] && return
    echo "Cross-building the codecs and FreeType into $dependencies (once)"
    local work=$dependencies.work log=$dependencies.log
    rm -rf "$work" "$dependencies"
    mkdir -p "$work"
    # In the background, because a shell ignores "set -e" inside a condition.
    (cd "$work" && cross_build_all) >"$log" 2>&1 &
    wait $! || {
        tail -n 40 "$log" >&2
        fail "the dependencies did not build; see $log"
    }
    rm -rf "$work"
    touch "$dependencies/complete"
}

set_up_machine() {
    mkdir -p "$cache"
    (
        flock 9 # Two checkouts may start at once.
        install_packages
        build_dependencies
    ) 9>"$cache/lock"
}
