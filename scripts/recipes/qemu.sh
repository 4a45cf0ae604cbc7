# QEMU's user-mode emulator, for kernels that run no 32-bit programs.
# It comes from the backports because Debian 12's own spends over 40 s in every start of Wine.
# shellcheck shell=bash
title="Fetching the i386 emulator"

build() {
    fetchBackport qemu-user
    dpkg-deb -x qemu-user_*.deb package
    cp package/usr/bin/qemu-i386 "$out"
}
