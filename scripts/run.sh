#!/bin/sh
# `make run`: a simulated Vesko-Brena meter on a free local TCP port, and Quorlex connected to
# it, so that F5 reads a meter at once.
#
#   sh scripts/run.sh BUILD_DIR
#
# The program keeps its settings, "Data" and "logs" in BUILD_DIR/run-home (QUORLEX_HOME), so
# the reads of the demonstration stay apart from a real installation. Its "Quorlex.ini" lives
# on from one start to the next: the simulator sets only the link to itself in it.
set -eu

build_dir=${1:-build}
sim="$build_dir/bin/quorlex-sim"
gui="$build_dir/bin/quorlex"
for program in "$sim" "$gui"; do
    if [ ! -x "$program" ]; then
        echo "Не собрана программа $program: выполните make build." >&2
        exit 1
    fi
done

QUORLEX_HOME=$(cd "$build_dir" && pwd)/run-home
export QUORLEX_HOME
mkdir -p "$QUORLEX_HOME"
# The report templates of the build.
ln -sfn "$(cd "$build_dir" && pwd)/Templates" "$QUORLEX_HOME/Templates"
endpoints="$QUORLEX_HOME/simulator.endpoints"
sim_pid=""
trap '[ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true; rm -f "$endpoints"' EXIT INT TERM
. "$(dirname "$0")/simulator.sh"
start_simulator "$endpoints" "$sim" --meter 1:brena --serial-number 12345 --days 60 --clock now \
    --settings "$QUORLEX_HOME/Quorlex.ini"
[ -n "$port" ] || { echo "Имитатор прибора не запустился." >&2; exit 1; }

echo "Имитатор: TCP 127.0.0.1:$port, 60 суток архива по сегодняшний день; Quorlex.ini в $QUORLEX_HOME указывает на него"
echo "Quorlex: F5 - прочитать статистику, F6 - текущие показания."
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    echo "Нет дисплея: Quorlex запущен на виртуальном экране (xvfb-run)."
    xvfb-run -a "$gui"
else
    "$gui"
fi
