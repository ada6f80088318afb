#!/bin/sh
# Runs every benchmark of a build directory, whatever the others gave (about 35 minutes: a
# whole read at 9600 baud alone takes twelve), and exits non-zero when a median missed its
# goal or a benchmark failed:
#
#   sh scripts/bench.sh BUILD_DIR
set -u

build_dir=${1:-build}
benches="link_bench read_bench decode_bench cli_bench files_bench report_bench"
for bench in $benches; do
    if [ ! -x "$build_dir/bench/$bench" ]; then
        echo "Не собран тест скорости: $build_dir/bench/$bench (сборка с QUORLEX_BENCH=ON)" >&2
        exit 1
    fi
done

echo "Нагрузка перед началом: $(cat /proc/loadavg)"
missed=""
for bench in $benches; do
    echo
    case $bench in
        cli_bench) set -- "$build_dir/bin/quorlex-cli" "$build_dir/sim/fixtures/quorlex-fixture" ;;
        files_bench) set -- "$build_dir/bin/quorlex-cli" ;;
        *) set -- ;;
    esac
    "$build_dir/bench/$bench" "$@" || missed="$missed $bench"
done
echo
echo "Нагрузка в конце: $(cat /proc/loadavg)"
if [ -n "$missed" ]; then
    echo "Цель не достигнута или тест не прошел:$missed" >&2
    exit 1
fi
echo "Все цели достигнуты."
