# Paths, messages and logged steps. Every other script starts by sourcing this one.
# shellcheck shell=bash
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ZEL2_CACHE=${ZEL2_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zel2-ffmpeg}

say() { printf '%s\n' "$*" >&2; }

die() {
    say "error: $*"
    exit 1
}

# logged LOG WHAT COMMAND...: runs COMMAND with its output in LOG, and ends the script if it fails.
logged() {
    local log=$1 what=$2 status
    shift 2
    mkdir -p "$(dirname "$log")"
    # Not "COMMAND || die": that would switch off errexit inside a shell function.
    set +e
    (set -e; "$@") </dev/null >"$log" 2>&1
    status=$?
    set -e
    ((status == 0)) || die "$what failed; see $log"
}

# step LOG WHAT COMMAND...: the same for work that takes long enough to be announced.
step() {
    say "$2 ..."
    logged "$@"
}

# lock DESCRIPTOR WHAT: takes the exclusive lock on an open file, and says so if that means waiting.
lock() {
    flock -n "$1" && return
    say "Waiting for another command that is $2 ..."
    flock "$1"
}
