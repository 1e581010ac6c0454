# Installs the Debian packages that Tambrelix needs when any is missing, then
# builds it in release mode into ./build. Sourced by ./run and ./test.
set -euo pipefail

TAMBRELIX_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-image-formats-plugins libgl-dev
  libsqlcipher-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  ffmpeg mediainfo
  clang libclang-rt-14-dev
  fonts-dejavu-core
  strace
)

missing=()
for package in "${TAMBRELIX_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  # Only installing needs the superuser: everything else runs as the user.
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Tambrelix needs these packages: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}), then run this again." >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "Installing the missing packages: ${missing[*]}"
  [ ${#as_root[@]} -eq 0 ] || echo "sudo may ask for your password to install them."
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"
