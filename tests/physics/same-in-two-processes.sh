#!/bin/sh
# Runs a pile of falling boxes in two processes, the second with its allocator tuned to lay the heap
# out differently, and compares every printed position and rotation.
# usage: same-in-two-processes.sh BUSGAME OUTPUT_DIR   (from the source tree)
set -eu
busgame=$1
out=$2/two-processes
mkdir -p "$out"
run() {
  rm -f "$out/save.db"
  env "$@" "$busgame" --scenes tests/physics/scenes --scene Pileup --frames 600 --log warning \
    --save "$out/save.db" --watch 'Box*:position' --watch 'Box*:rotation'
}
run > "$out/first.txt"
run GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.mxfast=0 MALLOC_MMAP_THRESHOLD_=512 > "$out/second.txt"
# The boxes must have tumbled for the comparison to mean anything.
moves=$(grep -c '^\[[0-9]*\] watch: Box' "$out/first.txt" || true)
if [ "$moves" -lt 1000 ]; then
  echo "only $moves changes printed: the pile did not fall"
  exit 1
fi
if ! cmp -s "$out/first.txt" "$out/second.txt"; then
  diff "$out/first.txt" "$out/second.txt" | head -20
  echo "the two processes differ"
  exit 1
fi
echo "same in both: $moves changes"
