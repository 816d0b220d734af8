# Sourced by the scripts that run Windows programs: a throw-away Wine prefix in
# the Korean locale and an X server of its own. Everything started here is
# stopped by wine_env_stop (the scripts call it on exit).

export LANG=ko_KR.UTF-8 LC_ALL=ko_KR.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

wine_env_xvfb_pid=
wine_env_prefix_owned=

# wine_env_start_xvfb: starts Xvfb on a free display and exports DISPLAY. Fails
# at once, saying why, when the server ends or is not ready within 10 s: every
# later step would fail on a display that is not there.
wine_env_start_xvfb() {
  local fd_file log_file display=
  fd_file=$(mktemp)
  log_file=$(mktemp)
  Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$fd_file" 2>"$log_file" &
  wine_env_xvfb_pid=$!
  # The server writes its display number once it accepts clients.
  for _ in $(seq 100); do
    display=$(head -n1 "$fd_file")
    [ -n "$display" ] && break
    kill -0 "$wine_env_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$fd_file"
  if [ -z "$display" ]; then
    if kill -0 "$wine_env_xvfb_pid" 2>/dev/null; then
      echo "wine-env: Xvfb did not take a display within 10 s" >&2
      kill "$wine_env_xvfb_pid" 2>/dev/null || true
    else
      echo "wine-env: Xvfb ended before it took a display" >&2
    fi
    wait "$wine_env_xvfb_pid" 2>/dev/null || true
    wine_env_xvfb_pid=
    sed 's/^/  Xvfb: /' "$log_file" >&2
    rm -f "$log_file"
    return 1
  fi
  rm -f "$log_file"
  export DISPLAY=":$display"
}

# wine_env_make_prefix DIR: a new 64-bit prefix with the Korean face names
# mapped to an installed Hangul font, as a Korean system has them.
wine_env_make_prefix() {
  export WINEPREFIX=$1
  mkdir -p "$(dirname "$WINEPREFIX")"
  wine_env_prefix_owned=$WINEPREFIX
  wineboot -i </dev/null >/dev/null 2>&1 || { echo "wine-env: wineboot failed ($?)" >&2; return 1; }
  # Helper services inherit the output of whoever starts them: start them here,
  # detached, so that no later caller waits on their pipes.
  (wineserver -p; wine cmd /c exit) </dev/null >/dev/null 2>&1 || true
  local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
  for face in Gulim 굴림 GulimChe 굴림체 Dotum 돋움 DotumChe 돋움체 Batang 바탕; do
    wine reg add "$key" /v "$face" /d "NanumGothic" /f </dev/null >/dev/null 2>&1
  done
  # A crashing process must end, not wait on the debugger's dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1
}

wine_env_stop() {
  if [ -n "$wine_env_prefix_owned" ]; then
    WINEPREFIX=$wine_env_prefix_owned wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$wine_env_prefix_owned wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "$wine_env_xvfb_pid" ]; then
    kill "$wine_env_xvfb_pid" 2>/dev/null || true
    wait "$wine_env_xvfb_pid" 2>/dev/null || true
  fi
}
