#!/bin/sh
# One virtual display for a whole test run, shared by the window tests one at a time.
#   virtual-display.sh start STATE   starts it and returns once it answers; its number goes to STATE
#   virtual-display.sh stop STATE    ends it
#   virtual-display.sh run STATE COMMAND...   runs COMMAND on it (without it, when none was started:
#                                             listing a program's tests needs no display)
# The X server picks a free display number itself and says which once it accepts connections, so two
# runs at once never take the same one, and no test starts before the display is ready. It never resets:
# an X server that starts over when its last client leaves refuses the next one for a moment, and a test
# that opens one window after another would find no display.
set -e
what=$1
state=$2
shift 2
case "$what" in
start)
  [ -s "$state" ] && kill -0 "$(sed -n 2p "$state")" 2>/dev/null && exit 0
  rm -f "$state" "$state.number"
  mkdir -p "$(dirname "$state")"
  # Detached, so that the test that starts it may end; it goes with the test run that started it.
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$state.number" >/dev/null 2>&1 &
  server=$!
  runner=$PPID
  (while kill -0 "$runner" 2>/dev/null && kill -0 "$server" 2>/dev/null; do sleep 2; done
   kill "$server" 2>/dev/null) >/dev/null 2>&1 &
  tries=0
  until [ -s "$state.number" ] && DISPLAY=":$(cat "$state.number")" xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 300 ] || ! kill -0 "$server" 2>/dev/null; then
      echo "the virtual display did not start"
      kill "$server" 2>/dev/null || true
      exit 1
    fi
    sleep 0.1
  done
  printf ':%s\n%s\n' "$(cat "$state.number")" "$server" >"$state"
  echo "virtual display $(head -n 1 "$state") ready"
  ;;
stop)
  [ -s "$state" ] && kill "$(sed -n 2p "$state")" 2>/dev/null || true
  rm -f "$state" "$state.number"
  ;;
run)
  if [ -s "$state" ]; then
    DISPLAY=$(head -n 1 "$state")
    export DISPLAY
  fi
  exec "$@"
  ;;
esac
