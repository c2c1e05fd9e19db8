# Shared by ./trapwise and ./run-tests: the Debian packages the build needs and the builds.
# Source it from the repository root's scripts; it defines functions only.

TRAPWISE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TRAPWISE_PACKAGES=(g++ cmake ninja-build libncurses-dev libgtest-dev libbenchmark-dev tmux
  nlohmann-json3-dev clang libclang-rt-dev strace pkg-config libsqlite3-dev libcli11-dev
  libcairo2-dev libfontconfig-dev fonts-dejavu-core libxml2-utils)

# Prints the packages of TRAPWISE_PACKAGES that are not installed (nothing off Debian).
trapwise_missing_packages() {
  command -v dpkg-query >/dev/null 2>&1 || return 0
  local p
  for p in "${TRAPWISE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
      echo "$p"
    fi
  done
}

# Installs what is missing when run as root; otherwise prints the command and fails.
trapwise_require_packages() {
  local missing
  mapfile -t missing < <(trapwise_missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Trapwise needs these Debian packages first. As root, run:" >&2
    echo "apt-get install -y ${missing[*]}"
    return 1
  fi
  echo "Installing ${missing[*]} ..." >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# Configures build folder $1 with build type $2 and any further cmake options, once.
trapwise_configure() {
  local dir="$TRAPWISE_ROOT/$1" type="$2"
  shift 2
  [ -f "$dir/CMakeCache.txt" ] && return 0
  local generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  cmake -S "$TRAPWISE_ROOT" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE="$type" "$@"
}

# Builds folder $1 (incrementally), optionally only the targets that follow.
trapwise_build() {
  local dir="$TRAPWISE_ROOT/$1"
  shift
  local targets=()
  [ "$#" -gt 0 ] && targets=(--target "$@")
  cmake --build "$dir" -j "${TRAPWISE_JOBS:-$(nproc)}" "${targets[@]}"
}

# Prints "Building Trapwise (the first time takes a minute)..." when build folder $1 (relative
# to the repository root, or absolute) has work to do for the built files that follow, and
# nothing when they are up to date. Work to do: a built file is missing, or a source of what the
# launcher builds (src/, the key and data-file tools, CMakeLists.txt) is newer than the newest of
# them and the build's own rules. The headless runner and the tests are built by ./run-tests
# only, so a change to them is no work here.
trapwise_announce_build() {
  local dir="$1" built
  [[ "$dir" = /* ]] || dir="$TRAPWISE_ROOT/$dir"
  shift
  local files=()
  for built in "$@"; do
    if [ ! -e "$dir/$built" ]; then
      echo "Building Trapwise (the first time takes a minute)..."
      return 0
    fi
    files+=("$dir/$built")
  done
  for built in build.ninja Makefile; do [ -e "$dir/$built" ] && files+=("$dir/$built"); done
  local newest
  newest="$(ls -t "${files[@]}" | head -n 1)"
  if [ -n "$(find "$TRAPWISE_ROOT/src" "$TRAPWISE_ROOT/tools/trapwise_keys.cpp" \
    "$TRAPWISE_ROOT/tools/trapwise_datafiles.cpp" "$TRAPWISE_ROOT/CMakeLists.txt" \
    \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt \) -newer "$newest" -print -quit)" ]; then
    echo "Building Trapwise (the first time takes a minute)..."
  fi
}
