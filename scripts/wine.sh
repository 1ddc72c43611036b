# A Wine prefix and an X display that belong to this checkout alone. Sourced by ./dev.

export WINEPREFIX=$root/build/wine WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8
# No offers to download anything, no desktop shortcuts, and no crash dialog for a test to wait on.
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedbg.exe=d'

prepare_wine_prefix() {
    [ -e "$WINEPREFIX/complete" ] && return
    echo "Creating the Wine prefix (once)"
    mkdir -p "$WINEPREFIX"
    DISPLAY='' wineboot --init >/dev/null 2>&1
    wineserver --wait
    touch "$WINEPREFIX/complete"
}

# Y or N. Where it expects one in vain, Wine waits two seconds for every window that it hides, so Y holds only on a
# display where a window manager runs.
expect_window_manager() {
    local managed=$1
    [ "$managed" != Y ] || has_window_manager || managed=N
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f </dev/null >/dev/null 2>&1
}

# Whether a window manager has announced itself on the display, as the desktop's conventions ask of one. Without the
# means to ask, it is taken to run.
has_window_manager() {
    command -v xprop >/dev/null || return 0
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

stop_private_wine() {
    wineserver --kill 2>/dev/null || true
    wineserver --wait
    kill "$display_server" 2>/dev/null || true
}

# Starts a display that nobody sees and a Wine server on it; both end with the script. SCREEN sets its size.
start_private_wine() {
    prepare_wine_prefix
    exec 8>"$WINEPREFIX/in-use"
    flock 8
    local number
    exec 7< <(exec Xvfb -displayfd 1 -screen 0 "${SCREEN:-1920x1200}x24" -nolisten tcp -noreset 2>/dev/null 8>&-)
    display_server=$!
    read -r -t 60 number <&7 || fail "the X server did not start"
    export DISPLAY=:$number
    trap stop_private_wine EXIT
    # Wine's services would otherwise start with the first test and hold its output open.
    wineserver --kill 2>/dev/null || true
    wineserver --wait
    wineserver --persistent </dev/null >/dev/null 2>&1 8>&-
    expect_window_manager N 8>&-
}
