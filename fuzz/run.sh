#!/bin/sh
# Runs each fuzz target for a bounded time: run.sh BUILD_DIR SECONDS TARGET...
# New inputs go to BUILD_DIR/corpus/<target>, so the seeds in fuzz/corpus stay as committed;
# a failing input is kept in BUILD_DIR/artifacts.
set -eu
build=$1
seconds=$2
shift 2
here=$(dirname "$0")
mkdir -p "$build/artifacts"
failed=""
for target in "$@"; do
    mkdir -p "$build/corpus/$target"
    dict=""
    [ -f "$here/$target.dict" ] && dict="-dict=$here/$target.dict"
    log="$build/artifacts/$target.log"
    # shellcheck disable=SC2086
    if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 $dict \
        -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "$here/corpus/$target" >"$log" 2>&1; then
        printf '%-12s clean: %s\n' "$target" "$(grep -E '^#[0-9]+.*DONE' "$log" | tail -1)"
    else
        printf '%-12s FAILED (log %s):\n' "$target" "$log"
        tail -30 "$log"
        failed="$failed $target"
    fi
done
[ -z "$failed" ] || { echo "fuzz targets failed:$failed" >&2; exit 1; }
