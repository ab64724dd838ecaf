# Sourced by the wrappers of the developer tools (tools/model-curve,
# tools/demo-document, tools/match):
#   run_tool PROGRAM [TARGET...] -- [ARGUMENT...]
# builds PROGRAM and the further targets when needed, in BUILD_DIR (default
# build-PROGRAM beside the sources; a Release build without the tests), the
# build's output kept in a log that is shown only when the build fails, then runs
# the program with the arguments in a private TAVIX_HOME: the program data come
# from the build, nothing is written into the user's folders, and the private
# runtime folder goes with the run.
run_tool() {
  local program="$1"
  shift
  local targets=("$program")
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    targets+=("$1")
    shift
  done
  [ "$#" -gt 0 ] && shift
  local repo
  repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  local build="${BUILD_DIR:-$repo/build-$program}"
  mkdir -p "$build"
  {
    if [ ! -f "$build/CMakeCache.txt" ]; then
      local generator=()
      command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
      cmake -S "$repo" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DTAVIX_BUILD_TESTS=OFF
    fi
    cmake --build "$build" --target "${targets[@]}" -j3
  } >"$build/$program-build.log" 2>&1 || { cat "$build/$program-build.log" >&2; return 1; }
  local home
  home="$(mktemp -d)"
  local status=0
  TAVIX_HOME="$home" "$build/bin/$program" "$@" || status=$?
  rm -rf "$home"
  return "$status"
}
