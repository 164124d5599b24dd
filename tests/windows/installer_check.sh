#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The Windows setup program under Wine, in a Wine prefix of its own made for this run (its HOME
# private too, so Wine's links to the user's folders and its menu entries stay inside it):
#   installer_check.sh SETUP.exe FOLDER
# with MORVASTI_WINE64 and the build's facts set (ctest sets them). FOLDER is the deployed
# folder (the zip's). In order:
#   - nothing of ours is in the new prefix;
#   - an older version, made here from FOLDER and one file more, is installed per user, and the
#     setup program installs over it silently (/S /CURRENTUSER /DESKTOP), then over itself with
#     the defaults (the desktop shortcut chosen before stays): the
#     folder then holds exactly the zip's files and the uninstaller, equal to the zip's, the
#     older file gone;
#   - the Start-menu and desktop shortcuts point at the program; the uninstall entry holds its
#     values (read with Wine's reg query);
#   - the installed program shows its window with its caption on Xvfb, Enter ends it with 0;
#   - the uninstall entry's QuietUninstallString removes every file, shortcut and the entry,
#     and leaves the folder with a file of the reader's own in it;
#   - installed per user again, then for all users (Wine runs every program elevated, so a plain
#     /S does that) over it: in Program Files, with the machine's entry and Start menu, the
#     per-user one taken out; then per user over that, the all-users one taken out; uninstalled;
#   - no file, shortcut or registry key of ours is left in the prefix, nor in Temp after a restart.
set -u
setup=$1 folder=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/../system/x11-session.sh"
need_facts MORVASTI_VERSION_TEXT
version=$MORVASTI_VERSION_TEXT
# The caption, and a pattern for xdotool that finds the window by it.
caption_text="中医Morvasti$version"
caption_pattern="Morvasti$(printf '%s' "$version" | sed 's/\./\\./g')\$"
[ -f "$setup" ] || fail "no setup program at $setup (build the target windows_installer)"
[ -f "$folder.zip" ] || fail "no zip at $folder.zip"

. "$here/wine-prefix.sh"
private_wine_prefix

start_x11
w --prepare || fail "the Wine prefix could not be made"
drive="$work/prefix/drive_c"
user=$(ls "$drive/users" | grep -vx Public | head -n 1)
local_dir="$drive/users/$user/AppData/Local/Programs/Morvasti"
user_menu="$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
user_desktop="$drive/users/$user/Desktop"
machine_dir="$drive/Program Files/Morvasti"
machine_menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvasti'
link="中医Morvasti.lnk"

# reg query of our key in HIVE, in UTF-8 (reg writes the console's code page: GBK in a Chinese
# locale); fails when the key is not there.
query() {
    LC_ALL=zh_CN.UTF-8 w reg query "$1\\$key" >"$work/reg.gbk" 2>/dev/null || return 1
    iconv -f GBK -t UTF-8 "$work/reg.gbk"
}
# One value of the key as "TYPE VALUE".
value_of() { # REG_OUTPUT NAME
    printf '%s\n' "$1" | sed -n "s/^ *$2 \{2,\}\(REG_[A-Z]*\) \{2,\}\(.*\)$/\1 \2/p"
}
unix_path() { # C:\... to the prefix's file
    printf '%s\n' "$1" | sed 's|^[Cc]:||; s|\\|/|g; s|^|'"$drive"'|'
}
# The target of a shell link: its LinkInfo's local base path.
link_target() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 0x14)[0]
pos = 0x4C
if flags & 1:
    pos += 2 + struct.unpack_from("<H", data, pos)[0]
if flags & 2:
    base = pos + struct.unpack_from("<I", data, pos + 16)[0]
    print(data[base:data.index(b"\0", base)].decode("mbcs" if sys.platform == "win32" else "latin-1"))
PY
}
# The files of a folder, relative, sorted.
files_of() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
nothing_of_ours() { # WHEN
    for d in "$local_dir" "$machine_dir" "$user_menu/$link" "$user_desktop/$link" "$machine_menu/$link" \
             "$drive/users/Public/Desktop/$link"; do
        [ -e "$d" ] && fail "$1: $d is there"
    done
    for hive in HKCU HKLM; do
        query "$hive" >/dev/null && fail "$1: the key $hive\\$key is there"
    done
    left=$(find "$drive" -iname '*morvasti*' | head -n 5)
    [ -z "$left" ] || fail "$1: files of ours in the prefix: $left"
}
# Waits (up to 60 s) until FILE is gone: the uninstaller copies itself away and runs on.
wait_gone() {
    for _ in $(seq 600); do [ -e "$1" ] || return 0; sleep 0.1; done
    return 1
}

nothing_of_ours "before installing"
zip_files=$(cmake -E tar tf "$folder.zip" | grep -v '/$' | sed "s|^$(basename "$folder")/||" | LC_ALL=C sort)
[ "$zip_files" = "$(files_of "$folder")" ] || fail "the folder and the zip differ"

# 1. An older version with one more file, then this one over it, twice.
mkdir "$work/old"
cp -a "$folder" "$work/old/Morvasti"
echo old >"$work/old/Morvasti/Qt5Old.dll"
sh "$root/scripts/build/make-installer.sh" "$work/old/Morvasti" 0.9.20120101 0.9.0.0 "The Morvasti developers" \
    "$work/old/setup.exe" >/dev/null || fail "the older setup program could not be made"
w "$work/old/setup.exe" /S /CURRENTUSER || fail "the older version did not install"
[ -f "$local_dir/Qt5Old.dll" ] || fail "the older version is not in $local_dir"
w "$setup" /S /CURRENTUSER /DESKTOP || fail "the setup program ended with $?"
# And the same version over itself with the defaults: the desktop shortcut chosen before stays.
w "$setup" /S /CURRENTUSER || fail "the setup program ended with $? over the same version"

expected=$(printf '%s\nuninstall.exe\n' "$zip_files" | LC_ALL=C sort)
[ "$(files_of "$local_dir")" = "$expected" ] || fail "the installed folder holds:
$(files_of "$local_dir")"
for f in $zip_files; do
    cmp -s "$folder/$f" "$local_dir/$f" || fail "$f differs from the zip's"
done
echo "installed per user: $(echo "$expected" | wc -l) files in AppData/Local/Programs/Morvasti"

target='C:\users\'"$user"'\AppData\Local\Programs\Morvasti\Morvasti.exe'
for lnk in "$user_menu/$link" "$user_desktop/$link"; do
    [ -f "$lnk" ] || fail "no shortcut $lnk"
    got=$(link_target "$lnk")
    [ "$got" = "$target" ] || fail "$lnk points at '$got'"
done
printf 'shortcuts in the Start menu and on the desktop: %s\n' "$target"

reg=$(query HKCU) || fail "no uninstall entry in HKCU"
query HKLM >/dev/null && fail "an uninstall entry in HKLM for a per-user install"
dir_win='C:\users\'"$user"'\AppData\Local\Programs\Morvasti'
size_kib=$(( ($(cd "$local_dir" && cat $expected | wc -c) + 1023) / 1024 ))
while IFS='|' read -r name type want; do
    got=$(value_of "$reg" "$name")
    [ "$got" = "$type $want" ] || fail "$name is '$got', expected '$type $want'"
done <<EOF
DisplayName|REG_SZ|中医Morvasti
DisplayVersion|REG_SZ|$version
DisplayIcon|REG_SZ|$dir_win\\Morvasti.exe,0
Publisher|REG_SZ|${MORVASTI_PUBLISHER:-Morvasti开发者}
InstallLocation|REG_SZ|$dir_win
UninstallString|REG_SZ|"$dir_win\\uninstall.exe"
QuietUninstallString|REG_SZ|"$dir_win\\uninstall.exe" /S
NoModify|REG_DWORD|0x1
NoRepair|REG_DWORD|0x1
EOF
# The publisher in Chinese, as every other text of the setup program.
value_of "$reg" Publisher | LC_ALL=C.UTF-8 grep -qP '\p{Han}' || fail "the publisher is not in Chinese: $(value_of "$reg" Publisher)"
estimated=$(value_of "$reg" EstimatedSize | sed -n 's/^REG_DWORD //p')
[ -n "$estimated" ] && [ $(( estimated )) -ge $(( size_kib - 2 )) ] && [ $(( estimated )) -le "$size_kib" ] ||
    fail "EstimatedSize is '$estimated', the files take $size_kib KiB"
echo "uninstall entry: every value as expected, EstimatedSize $(( estimated )) KiB"

# 2. The installed program, from its folder, on Xvfb.
w "$local_dir/Morvasti.exe" >"$work/program.log" 2>&1 &
app=$!
win=""
for _ in $(seq 900); do
    win=$(xdotool search --onlyvisible --name "$caption_pattern" 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    kill -0 "$app" 2>/dev/null || { cat "$work/program.log"; fail "the installed program ended at start-up"; }
    sleep 0.1
done
[ -n "$win" ] || fail "the installed program showed no window"
wait_managed "$win" || fail "the window manager does not manage the window"
wait_painted "$win" || fail "the window was never painted"
name=$(xprop -id "$win" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$name" = "$caption_text" ] || fail "caption is '$name'"
press_key "$win" Return || fail "the window did not take the keyboard focus for Enter"
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "Enter did not end the installed program"
wait "$app"; rc=$?
[ "$rc" = 0 ] || fail "the installed program ended with $rc"
echo "the installed program: caption $name, Enter ends it with 0"

# 3. The quiet uninstall, with a file of the reader's own in the folder.
echo 笔记 >"$local_dir/我的笔记.txt"
quiet=$(value_of "$reg" QuietUninstallString | sed 's/^REG_SZ //')
uninstaller=$(printf '%s\n' "$quiet" | sed 's/^"\([^"]*\)".*/\1/')
w "$uninstaller" $(printf '%s\n' "$quiet" | sed 's/^"[^"]*" *//') || fail "the uninstaller ended with $?"
wait_gone "$local_dir/uninstall.exe" || fail "the uninstaller did not finish"
for _ in $(seq 100); do query HKCU >/dev/null || break; sleep 0.1; done
[ "$(files_of "$local_dir")" = "我的笔记.txt" ] || fail "after uninstalling, the folder holds:
$(files_of "$local_dir")"
[ -e "$user_menu/$link" ] && fail "the Start-menu shortcut is left"
[ -e "$user_desktop/$link" ] && fail "the desktop shortcut is left"
query HKCU >/dev/null && fail "the uninstall entry is left"
echo "uninstalled: files, shortcuts and entry gone; the reader's own file kept"
rm -r "$local_dir"

# 4. For all users, over one per user: that one is taken out first (its folder, Start-menu
# shortcut and entry), so one of each stays.
w "$setup" /S /CURRENTUSER || fail "the setup program per user ended with $?"
[ -f "$local_dir/Morvasti.exe" ] || fail "not installed per user again"
w "$setup" /S || fail "the setup program for all users ended with $?"
[ "$(files_of "$machine_dir")" = "$expected" ] || fail "Program Files/Morvasti holds:
$(files_of "$machine_dir")"
[ -e "$local_dir" ] && fail "the per-user installation is left beside the one for all users: $(files_of "$local_dir")"
[ -e "$user_menu/$link" ] && fail "the per-user Start-menu shortcut is left beside the one for all users"
[ "$(link_target "$machine_menu/$link")" = 'C:\Program Files\Morvasti\Morvasti.exe' ] ||
    fail "the all-users Start-menu shortcut points at '$(link_target "$machine_menu/$link")'"
reg=$(query HKLM) || fail "no uninstall entry in HKLM"
[ "$(value_of "$reg" InstallLocation)" = 'REG_SZ C:\Program Files\Morvasti' ] ||
    fail "the machine's entry says $(value_of "$reg" InstallLocation)"
query HKCU >/dev/null && fail "an uninstall entry in HKCU for an all-users install"
echo "for all users over one per user: that one taken out, one entry and one Start-menu shortcut left"
# And per user over the one for all users (elevated, as under Wine every program is).
w "$setup" /S /CURRENTUSER || fail "the setup program per user over all users ended with $?"
[ -e "$machine_dir" ] && fail "the all-users installation is left beside the one per user: $(files_of "$machine_dir")"
[ -e "$machine_menu/$link" ] && fail "the all-users Start-menu shortcut is left beside the one per user"
query HKLM >/dev/null && fail "the machine's entry is left beside the one per user"
[ "$(files_of "$local_dir")" = "$expected" ] || fail "after per user over all users the folder holds:
$(files_of "$local_dir")"
w "$local_dir/uninstall.exe" /S || fail "the uninstaller ended with $?"
wait_gone "$local_dir" || fail "the per-user folder is left: $(files_of "$local_dir")"
for _ in $(seq 100); do query HKCU >/dev/null || break; sleep 0.1; done
echo "per user over all users: that one taken out; uninstalled again"

# 5. Nothing left, in the files and in the registry as Wine saves it. The uninstaller runs from
# a copy of itself in Temp, which it leaves to be deleted at the next start of Windows: Wine's
# restart (wineboot -r) deletes it.
nothing_of_ours "after uninstalling"
w wineboot.exe -r || fail "Wine's restart failed"
left=$(find "$drive/users/$user/Temp" "$drive/windows/temp" -type f | head -n 5)
[ -z "$left" ] || fail "files left in Temp after a restart: $left"
w --kill
WINEPREFIX="$work/prefix" "$(dirname "$MORVASTI_WINE64")/wineserver" -w 2>/dev/null
found=$(grep -il morvasti "$work/prefix/"*.reg)
[ -z "$found" ] || fail "the registry still names us: $(grep -i morvasti "$work/prefix/"*.reg | head -n 5)"
echo "Windows installer: ok"
