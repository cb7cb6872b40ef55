# Sourced by scripts/play and scripts/gallery: the job count and the incremental build of the
# default preset, so that both work from a fresh clone without another step.

# The parallel jobs: the -j value given (may be empty), else TAVUAN_JOBS, else every core.
tavuan_job_count() {
  local jobs=${1:-${TAVUAN_JOBS:-}}
  [[ -n "$jobs" ]] || jobs=$(nproc 2>/dev/null || echo 2)
  if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "the job count must be a positive number, got '$jobs'" >&2
    return 2
  fi
  echo "$jobs"
}

# Packages (scripts/setup), the configure step when the build folder has none, then the targets
# named; ninja builds only what changed. Run from the repository's root.
tavuan_build_targets() {
  local jobs=$1
  shift
  scripts/setup
  if [[ ! -f build/default/build.ninja ]]; then
    echo "== configuring build/default"
    cmake --preset default >/dev/null
  fi
  echo "== building $* ($jobs jobs)"
  cmake --build --preset default -j "$jobs" --target "$@"
}
