#!/bin/sh
# A run recorded in one process and replayed in another, each on a fresh save, ends with the same
# store and the same log; a damaged copy of the recording is refused.
#   replays-identically.sh BUSGAME WORKDIR RECORD-ARGS... -- REPLAY-ARGS...
set -e
busgame=$1
dir=$2
shift 2
record=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do record="$record $1"; shift; done
[ $# -gt 0 ] && shift
rm -rf "$dir"
mkdir -p "$dir/rec" "$dir/play"
# shellcheck disable=SC2086
"$busgame" $record --record "$dir/run.rec" --save "$dir/rec/save.db" --log debug > "$dir/rec/out.txt"
"$busgame" --replay "$dir/run.rec" --save "$dir/play/save.db" --log debug "$@" > "$dir/play/out.txt"
for side in rec play; do
  "$busgame" store list --save "$dir/$side/save.db" > "$dir/$side/store.txt"
  grep '^\[' "$dir/$side/out.txt" > "$dir/$side/log.txt" || true
done
test -s "$dir/rec/store.txt"
test -s "$dir/rec/log.txt"
cmp "$dir/rec/store.txt" "$dir/play/store.txt"
cmp "$dir/rec/log.txt" "$dir/play/log.txt"
sed 's/^press /prezz /' "$dir/run.rec" > "$dir/damaged.rec"
if "$busgame" --replay "$dir/damaged.rec" --save "$dir/play/again.db" > "$dir/damaged.txt" 2>&1; then
  echo "a damaged recording was played"
  exit 1
fi
grep -q "damaged.rec: line" "$dir/damaged.txt"
echo "replayed identically: $(wc -l < "$dir/rec/store.txt") keys, $(wc -l < "$dir/rec/log.txt") log lines"
