# Progress for the long steps of the scripts (sourced, not run).
#
# A build on a fresh machine takes minutes; a command that prints nothing for
# that long looks hung. Every step says what it does and how long it took,
# and a build always shows how far it is:
#  - on a terminal, one line rewritten every second: the step, ninja's
#    finished/total count, the time so far and what ninja finished last;
#  - into a pipe or a file, ninja's own line per finished step, and a line
#    saying it is still busy whenever ten seconds pass without one;
#  - into a pipe with CI set, a count line every ten seconds only.
# Compiler warnings and errors are always printed as they come.

# How long since a start time (SECONDS), as "42 s" or "3 min 07 s".
brev_elapsed() {
    local s=$(( SECONDS - $1 ))
    if (( s < 60 )); then
        printf '%d s' "$s"
    else
        printf '%d min %02d s' $(( s / 60 )) $(( s % 60 ))
    fi
}

# brev_step TEXT COMMAND...: says TEXT, runs the command, says how long it
# took (or that it failed) and returns its status.
brev_step() {
    local text=$1 start=$SECONDS status=0
    shift
    echo "$text…"
    "$@" || status=$?
    if (( status == 0 )); then
        echo "$text: done in $(brev_elapsed "$start")"
    else
        echo "$text: FAILED (status $status) after $(brev_elapsed "$start")" >&2
    fi
    return $status
}

# Reads ninja's output and shows it as the mode asks; see the top of the file.
brev_show_build_progress() {
    local label=$1 mode=$2 start=$SECONDS
    local line="" done_count=0 total=0 last="" status
    local shown=$SECONDS quiet_limit=10
    while :; do
        if IFS= read -r -t 1 line; then
            if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\ (.*)$ ]]; then
                done_count=${BASH_REMATCH[1]}
                total=${BASH_REMATCH[2]}
                last=${BASH_REMATCH[3]}
                if [ "$mode" = lines ]; then
                    echo "$line"
                    shown=$SECONDS
                fi
            else
                # Anything else is the compiler or a tool speaking: always shown.
                [ "$mode" = tty ] && printf '\r\033[K'
                echo "$line"
                shown=$SECONDS
            fi
        else
            status=$?
            # A status above 128 is read's time-out; anything else is the end.
            (( status > 128 )) || break
        fi
        case $mode in
            tty)
                local width=${COLUMNS:-100}
                local text="$label ($done_count/$total, $(brev_elapsed "$start")) $last"
                printf '\r\033[K%s' "${text:0:$(( width - 1 ))}"
                ;;
            *)
                if (( SECONDS - shown >= quiet_limit )); then
                    echo "$label ($done_count/$total, $(brev_elapsed "$start"))…"
                    shown=$SECONDS
                fi
                ;;
        esac
    done
    [ "$mode" = tty ] && printf '\r\033[K'
    return 0
}

# brev_ninja BUILD_DIR LABEL [TARGET...]: builds the targets (everything when
# none is named) with progress, then says how long it took.
brev_ninja() {
    local dir=$1 label=$2 start=$SECONDS mode status
    shift 2
    if [ -t 1 ]; then
        mode=tty
    elif [ -n "${CI:-}" ]; then
        mode=ci
    else
        mode=lines
    fi
    echo "$label…"
    set +e
    NINJA_STATUS='[%f/%t] ' ninja -C "$dir" -j "$(nproc)" "$@" 2>&1 \
        | brev_show_build_progress "$label" "$mode"
    status=${PIPESTATUS[0]}
    set -e
    if (( status == 0 )); then
        echo "$label: done in $(brev_elapsed "$start")"
    else
        echo "$label: FAILED after $(brev_elapsed "$start") (the errors are above)" >&2
    fi
    return "$status"
}
