# An LGPL FFmpeg without protocols: files reach it only through our streams.
# shellcheck shell=bash
title="Building FFmpeg for $arch (once; about three minutes)"

build() {
    fetchSource ffmpeg
    ./configure --prefix="$out" --arch="$arch" --target-os=mingw32 \
        --cross-prefix="$arch-w64-mingw32-" --cc="$arch-w64-mingw32-gcc-posix" \
        --enable-shared --disable-static --disable-programs --disable-doc --disable-debug \
        --disable-autodetect --enable-w32threads --enable-zlib \
        --disable-network --disable-protocols --disable-avdevice --disable-postproc --disable-hwaccels \
        --disable-filters --enable-filter=yadif,scale,format,null
    make -j"$(nproc)"
    make install
    rm -rf "$out/share" "$out/lib/pkgconfig"
    mkdir "$out/licenses"
    cp LICENSE.md COPYING.LGPLv2.1 "$out/licenses"
    dpkg-parsechangelog -S Version >"$out/licenses/debian-source-version.txt"
}
