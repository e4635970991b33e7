#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Velmora needs.
set -euo pipefail

SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo -E); fi

PACKAGES=(
    # toolchain and test tools
    build-essential cmake ninja-build pkg-config git clang clang-format libclang-rt-14-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    # JUCE and what its Linux modules link
    juce-modules-source
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxtst-dev
    libxrender-dev libgl-dev libgl1-mesa-dev mesa-common-dev libglu1-mesa-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    # Csound with double samples
    csound libcsound64-dev libcsnd-dev libcsound64-6.0 libcsnd6-6.0v5
    # JSON
    nlohmann-json3-dev
    # display, audio server and tools for the tests
    xvfb xauth x11-utils xfonts-base libxtst-dev jackd2 jack-tools sox
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-liberation2 fontconfig
)

export DEBIAN_FRONTEND=noninteractive
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${SUDO[@]}" debconf-set-selections 2>/dev/null || true
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${PACKAGES[@]}"
