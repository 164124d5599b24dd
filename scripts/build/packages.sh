# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# The one check for Debian packages, sourced by every script that installs some:
#   . scripts/build/packages.sh
#   missing_packages PACKAGE...    prints those of the packages that are not installed
#   install_packages PACKAGE...    installs those from Debian's archive (apt runs only when one
#                                  is missing; through sudo when not root)

missing_packages() {
    _missing=""
    for _p in "$@"; do
        _status=$(dpkg-query -W -f='${db:Status-Status}' "$_p" 2>/dev/null || true)
        [ "$_status" = installed ] || _missing="$_missing $_p"
    done
    echo "${_missing# }"
}

install_packages() {
    _need=$(missing_packages "$@")
    [ -n "$_need" ] || return 0
    echo "Installing: $_need"
    if [ "$(id -u)" -eq 0 ]; then _sudo=""; else _sudo="sudo"; fi
    $_sudo apt-get update -qq
    # shellcheck disable=SC2086 # one word per package
    $_sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq $_need
}
