#!/bin/sh
# Game code never sees the JSON library: the compiler's list of what a game unit includes (its
# dependency list, as the build writes it) names nothing of it beyond what its declarations header,
# json_fwd.hpp, brings along.
#   sees-no-json.sh COMPILER INCLUDE-DIRS(colon-separated) SOURCE...
compiler=$1
dirs=$2
shift 2
flags=""
old_ifs=$IFS
IFS=:
for d in $dirs; do flags="$flags -I$d"; done
IFS=$old_ifs
# The compiler's dependency list of a unit, one file a line, the library's files only.
library_files() {
  # shellcheck disable=SC2086
  "$compiler" -std=c++20 -M $flags "$@" | tr ' \\' '\n\n' | grep nlohmann | sort -u
}
declarations=$(echo '#include <nlohmann/json_fwd.hpp>' | library_files -x c++ -) || exit 1
[ -n "$declarations" ] || { echo "the JSON library's declarations header is not found"; exit 1; }
status=0
for source in "$@"; do
  seen=$(library_files "$source") || { echo "cannot list the includes of $source"; exit 1; }
  beyond=$(printf '%s\n' "$seen" | grep -vxF "$declarations")
  if [ -n "$beyond" ]; then
    echo "$source sees the JSON library:"
    printf '%s\n' "$beyond" | head -5
    status=1
  fi
done
[ $status -eq 0 ] && echo "$# game units see no JSON"
exit $status
