#!/usr/bin/env bash
# tools/web/prune-cache on a made-up cache: only the stale entries build-deps made go.
set -euo pipefail
prune=$1
cache=$(mktemp -d)
outside=$(mktemp -d)
trap 'rm -rf "$cache" "$outside"' EXIT
entry() {  # entry NAME AGE: an entry as build-deps leaves it, last used AGE ago
  mkdir -p "$cache/$1/prefix/lib"
  echo "libsdl2=2.26.5" > "$cache/$1/versions"
  touch -d "$2" "$cache/$1/versions"
}
entry 0123456789abcdef "3 days ago"        # stale: goes
entry 1111111111111111 "3 days ago"        # the key just built: stays
entry 2222222222222222 "2 hours ago"       # another clone's, used today: stays
entry 3333333333333333 "3 days ago"        # built long ago, but used since: stays
touch "$cache/3333333333333333/last-used"
mkdir -p "$cache/notakey" "$cache/.building.x1"  # not entries: stay
touch -d "3 days ago" "$cache/notakey" "$cache/.building.x1"
mkdir -p "$outside/4444444444444444"
echo x > "$outside/4444444444444444/versions"
touch -d "3 days ago" "$outside/4444444444444444/versions"
ln -s "$outside/4444444444444444" "$cache/4444444444444444"  # a link out of the cache: stays, and its target
entry 5555555555555555 "3 days ago"
ln -s "$outside" "$cache/5555555555555555/prefix/lib/out"   # a link inside a stale entry: not followed

"$prune" "$cache" 1111111111111111
fail=0
for gone in 0123456789abcdef 5555555555555555; do
  [[ ! -e $cache/$gone ]] || { echo "kept the stale entry $gone"; fail=1; }
done
for kept in 1111111111111111 2222222222222222 3333333333333333 notakey .building.x1 4444444444444444; do
  [[ -e $cache/$kept ]] || { echo "removed $kept"; fail=1; }
done
[[ -f $outside/4444444444444444/versions ]] || { echo "followed a link out of the cache"; fail=1; }
exit $fail
