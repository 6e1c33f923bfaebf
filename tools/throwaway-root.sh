#!/usr/bin/env bash
# Runs a command as root in a throwaway copy of this machine:
#   tools/throwaway-root.sh KEEP_DIR COMMAND [ARGS...]
# The command sees this machine's own root filesystem (with every library the
# build installed) under a copy-on-write layer in memory (overlayfs over /,
# its upper layer on a tmpfs), in private mount, PID and network namespaces.
# What it installs or changes is gone when it ends, even when it is killed:
# the layer and its mounts live only in the namespace, and its processes end
# with it. It reaches only its own loopback. It sees the source tree (the
# current folder) read-only and KEEP_DIR, its one way out, read-write, both at
# their own paths.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  [ "$(id -u)" -eq 0 ] || {
    echo "throwaway-root: needs root (namespaces and mounts)" >&2
    exit 1
  }
  keep=$(realpath "$1")
  shift
  base=$(mktemp -d /tmp/kawira-root.XXXXXX)
  # Only an empty mount point is left on the real disk; the namespace took its mounts with it.
  trap 'rm -rf --one-file-system "$base"' EXIT
  status=0
  unshare --mount --propagation private --pid --fork --kill-child --net -- "$0" --inside "$base" "$keep" "$@" || status=$?
  exit "$status"
fi

base=$2
keep=$3
shift 3
tree=$PWD

mount -t tmpfs -o size=4g,mode=0700 throwaway "$base"
mkdir "$base/upper" "$base/work" "$base/root"
mount -t overlay throwaway -o "lowerdir=/,upperdir=$base/upper,workdir=$base/work" "$base/root"
root=$base/root
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
mount -t tmpfs -o mode=1777 tmp "$root/tmp"
mount -t tmpfs -o mode=0755 run "$root/run"
# A tree under /tmp has no folder on the fresh /tmp yet.
mkdir -p "$root$tree"
mount --bind "$tree" "$root$tree"
mount -o remount,bind,ro "$root$tree"
mkdir -p "$root$keep"
mount --bind "$keep" "$root$keep"
ip link set lo up

# The copy becomes the namespace's root by pivot_root, not chroot: a chrooted process may not
# make user namespaces, which the service's sandbox (PrivateUsers=) needs.
cd "$root"
mkdir .throwaway-old-root
pivot_root . .throwaway-old-root
umount -l /.throwaway-old-root
rmdir /.throwaway-old-root
exec /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  /bin/sh -c 'cd "$1" && shift && exec "$@"' throwaway-root "$tree" "$@"
