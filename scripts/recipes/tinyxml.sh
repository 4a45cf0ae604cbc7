# TinyXML 2.6.2 with Debian's security patches, as a static library.
# shellcheck shell=bash
title="Building TinyXML for $arch"

build() {
    fetchSource tinyxml
    "$arch-w64-mingw32-g++-posix" -O2 -DNDEBUG -DTIXML_USE_STL -c tinyxml.cpp tinyxmlerror.cpp tinyxmlparser.cpp
    mkdir "$out/lib" "$out/include" "$out/licenses"
    "$arch-w64-mingw32-ar" rcs "$out/lib/libtinyxml.a" ./*.o
    cp tinyxml.h "$out/include"
    cp debian/copyright "$out/licenses"
}
