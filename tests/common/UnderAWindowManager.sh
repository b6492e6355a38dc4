#!/bin/sh
# Runs a test program on the display it was given (xvfb-run's) under a
# window manager where one is installed, as an operator's desktop runs the
# program: the manager decides which window a newly shown one takes the
# keyboard from. KEM_WINDOW_MANAGER tells the test which one runs (unset:
# none); the test waits until it frames the windows.
wm=
if command -v openbox >/dev/null 2>&1; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  KEM_WINDOW_MANAGER=openbox
  export KEM_WINDOW_MANAGER
fi
"$@"
rc=$?
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null; fi
exit $rc
