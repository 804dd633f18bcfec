# Sourced by the end-to-end scripts: each row "ARGS|MESSAGE" must be refused
# with exit code 2 and MESSAGE in the first line of stderr, before the run
# starts (no save file in DIR/refused).
#   expect_refused GAME DIR "EXTRA ARGS" ROW...
expect_refused() {
  local game=$1 dir=$2 extra=$3 row rc err
  shift 3
  local -a argv pre
  read -r -a pre <<<"$extra"
  for row in "$@"; do
    read -r -a argv <<<"${row%%|*}"
    rc=0
    err=$("$game" "${pre[@]}" --data-dir "$dir/refused" "${argv[@]}" 2>&1 >/dev/null) || rc=$?
    test "$rc" = 2 || { echo "${argv[*]}: exit $rc, not 2"; exit 1; }
    grep -qF -- "${row#*|}" <<<"$(head -1 <<<"$err")" || { echo "${argv[*]}: unclear message: $err"; exit 1; }
    test ! -e "$dir/refused/player_arcade2.dat" || { echo "${argv[*]}: the run started"; exit 1; }
  done
}
