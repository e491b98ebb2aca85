#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Aeriso.
# Only missing packages are installed; nothing happens when all are there.
set -euo pipefail

packages=(
    # build
    cmake g++ make qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
    # nl80211 queries (whether a card can be an access point) and the
    # kernel's IPv6 neighbour table (rtnetlink: the clients' IPv6 addresses)
    libnl-3-dev libnl-genl-3-dev libnl-route-3-dev pkg-config
    # the network's QR code
    libqrencode-dev
    # the sanitized build and the fuzz targets: clang with libFuzzer and its
    # sanitizer runtimes
    clang-14 libfuzzer-14-dev libclang-rt-14-dev
    # the format check (scripts/format-check.sh)
    clang-format-14
    # what the program drives on the host; pkexec starts it as the superuser
    hostapd dnsmasq iptables net-tools procps iproute2 pkexec
    # the kernel's regulatory database (the country list) and the countries'
    # names in Russian and Chinese
    wireless-regdb iso-codes
    # the toolkit's own texts (buttons, file dialog) in Russian and Chinese
    qt6-translations-l10n
    # checking the installed polkit action against polkit's document type
    libxml2-utils polkitd
    # the Debian package (cpack's DEB generator with dpkg-shlibdeps) and its checks
    dpkg-dev file lintian desktop-file-utils
    # checking the AppStream metainfo, the systemd unit (systemd-analyze) and
    # the manual page (man, lexgrog)
    appstream systemd man-db
    # the sandbox and the tests (zbarimg reads the QR codes back; a private
    # session bus carries the desktop notices)
    util-linux busybox zbar-tools dbus-daemon python3
    # ZXing, the reader most Android scanners are built on, reads the QR codes
    # back too (a Java program run as a single source file)
    libzxing-core-java libzxing-javase-java default-jre-headless
    # a DHCP client that asks for rapid commit, beside busybox's udhcpc
    dhcpcd-base
    # a desktop's network manager and firewalls, run for real inside the
    # sandbox (tools/sandbox/networkmanager.sh, firewalld.sh, ufw.sh)
    network-manager firewalld ufw nftables
    # a display for screenshots and window tests
    xvfb xauth xdotool x11-apps x11-utils imagemagick fonts-dejavu-core fonts-noto-cjk librsvg2-bin
    # a system tray (XEmbed) on that display, for the tray icon's tests
    trayer
    # the demonstration finds what it presses in the accessibility tree
    # (AT-SPI, read through python3's Atspi), and its test reads the text of
    # the clients' picture back
    at-spi2-core python3-gi gir1.2-atspi-2.0 tesseract-ocr tesseract-ocr-eng
)

missing=()
for pkg in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$pkg")
done
if ((${#missing[@]} == 0)); then
    echo "install-deps: all ${#packages[@]} packages are installed"
    exit 0
fi
echo "install-deps: installing ${missing[*]}"

sudo=()
if [[ $(id -u) != 0 ]]; then
    command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
    sudo=(sudo)
fi

# hostapd and dnsmasq must not be started on this machine by their install
# scripts: a policy-rc.d that answers 101 ("not allowed") keeps invoke-rc.d
# from starting any service while we install.
policy=/usr/sbin/policy-rc.d
if [[ ! -e $policy ]]; then
    remove_policy() { "${sudo[@]}" rm -f "$policy"; }
    trap remove_policy EXIT
    printf '#!/bin/sh\n# Temporary: no service starts while Aeriso installs its packages.\nexit 101\n' |
        "${sudo[@]}" tee "$policy" >/dev/null
    "${sudo[@]}" chmod 0755 "$policy"
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
