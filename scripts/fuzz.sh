#!/bin/sh
# Runs every fuzz target of a fuzz build (QUORLEX_FUZZ) for a bounded time, two at a time,
# starting from its seed corpus in tests/fuzz/corpus. New inputs gather in
# BUILD_DIR/fuzz-corpus; the input of a fault goes to BUILD_DIR/fuzz-crashes/NAME and the
# target's log to BUILD_DIR/fuzz-logs/NAME.log. Exits non-zero when a target found a fault.
#
#   sh scripts/fuzz.sh BUILD_DIR SECONDS_EACH
set -u

build_dir=${1:?build directory}
seconds=${2:?seconds for each target}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
targets=$(find "$build_dir/tests/fuzz" -maxdepth 1 -type f -name '*_fuzz' -perm -u+x | sort)
if [ -z "$targets" ]; then
    echo "Нет целей фаззинга в $build_dir/tests/fuzz (сборка с QUORLEX_FUZZ=ON)" >&2
    exit 1
fi

# Runs one target; its outcome is the exit status of libFuzzer.
run() {
    name=$(basename "$1")
    mkdir -p "$build_dir/fuzz-corpus/$name" "$build_dir/fuzz-crashes/$name" "$build_dir/fuzz-logs"
    "$1" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build_dir/fuzz-crashes/$name/" \
        "$build_dir/fuzz-corpus/$name" "$source_dir/tests/fuzz/corpus/$name" \
        >"$build_dir/fuzz-logs/$name.log" 2>&1
}

report() {
    name=$(basename "$1")
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build_dir/fuzz-logs/$name.log" |
           grep -o '[0-9]*$')
    if [ "$2" -eq 0 ]; then
        echo "$name: ${runs:-?} прогонов за $seconds с, ошибок нет"
    else
        failed="$failed $name"
        echo "$name: НАЙДЕНА ОШИБКА, см. $build_dir/fuzz-logs/$name.log и $build_dir/fuzz-crashes/$name" >&2
    fi
}

failed=""
set -- $targets
while [ $# -gt 0 ]; do
    first=$1; shift
    run "$first" & first_pid=$!
    if [ $# -gt 0 ]; then
        second=$1; shift
        run "$second"; second_status=$?
        report "$second" $second_status
    fi
    wait $first_pid; first_status=$?
    report "$first" $first_status
done
[ -z "$failed" ] || exit 1
