# Sourced by the scripts that start quorlex-sim on a free local TCP port.
#
#   start_simulator PIPE PROGRAM ARGUMENT...
#
# Starts PROGRAM (a quorlex-sim) with --tcp 0 and the arguments, its output going into the
# named pipe PIPE (made here) and kept open on descriptor 3 while it runs. Sets sim_pid, and
# port to the TCP port it listens on, or empty when it did not start. The simulator prints its
# endpoints ("tcp 127.0.0.1:PORT") as soon as it listens, so the wait ends the moment the line
# comes (or the simulator ends).
# sim_pid and port are its results, read by the script that sources this.
# shellcheck disable=SC2034
start_simulator() {
    pipe=$1
    program=$2
    shift 2
    rm -f "$pipe"
    mkfifo "$pipe"
    "$program" --tcp 0 "$@" >"$pipe" &
    sim_pid=$!
    exec 3<"$pipe"
    port=""
    while read -r kind address <&3; do
        if [ "$kind" = tcp ]; then
            port=${address##*:}
            break
        fi
    done
}
