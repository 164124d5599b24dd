# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# What the screenshot makers of the reader share, sourced from the repository's top folder with
# build and screen_size set: a private X session of that size with openbox, a work folder taken
# away at exit with the reader, and the steps of a picture:
#   start SCALE       the reader at QT_SCALE_FACTOR=SCALE, focused, its first frame settled
#   keys KEY...       the keys pressed, and the screen settled after them
#   settled           waits until the screen differs from before.png and then holds still
#   geometry WINDOW   x y w h of a window, its frame included
#   crop OUT X Y W H  the last screen cut to a rectangle
#   stop              the reader ended
. scripts/testing/x11-session.sh
work=$(mktemp -d)
app=""
cleanup() { [ -z "$app" ] || kill "$app" 2>/dev/null || true; stop_x11; rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 1' INT TERM
start_x11_session "$screen_size" || exit 1
private_runtime_dir

screen() { import -window root "$work/$1.png"; }
# Waits until the screen differs from before.png and then holds still between two looks.
settled() {
    for _ in $(seq 200); do
        screen now
        if ! cmp -s "$work/now.png" "$work/before.png"; then
            cp "$work/now.png" "$work/last.png"
            for _ in $(seq 100); do
                screen now
                cmp -s "$work/now.png" "$work/last.png" && return 0
                cp "$work/now.png" "$work/last.png"
            done
        fi
    done
    echo "the screen did not change" >&2
    return 1
}
geometry() { # x y w h of a window, its frame included
    xdotool getwindowgeometry --shell "$1" | awk -F= '
        $1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
        END { print x, y, w, h }'
}
start() { # scale
    QT_SCALE_FACTOR=$1 "$build/ui/Morvasti" &
    app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" | head -n 1)
    focused "$window"
    # The first frame painted and the window still.
    cp /dev/null "$work/before.png"
    settled
}
focused() { # waits until the window has the keyboard focus
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        xdotool windowactivate "$1" 2>/dev/null || true
        sleep 0.1
    done
    echo "window $1 does not get the focus" >&2
    return 1
}
stop() { kill "$app"; wait "$app" 2>/dev/null || true; app=""; }
crop() { # out x y w h
    convert "$work/now.png" -crop "$4x$5+$2+$3" +repage "$1"
    echo "$1: $4 x $5"
}
keys() { screen before; xdotool key "$@"; settled; }
