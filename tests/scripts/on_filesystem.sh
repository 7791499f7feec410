#!/usr/bin/env bash
# Runs a command with its temporary folder (TMPDIR) on a filesystem of the
# given kind, made for this run alone and taken apart when it ends:
#
#   on_filesystem.sh KIND COMMAND [ARGUMENT...]
#
#   btrfs_subvolume       a subvolume of a new btrfs (a home folder on the
#                         filesystem several desktops install by default)
#   btrfs_top_level       a folder at the top level of a new btrfs
#   xfs                   a new xfs
#   ext4                  a new ext4
#   overlay_one_fs        an overlay whose layers all lie on one new ext4 (as a
#                         container engine makes it)
#   overlay_ext4_tmpfs    an overlay whose lower layer lies on a new ext4 and
#                         its upper one on a new tmpfs (as a live system makes
#                         it)
#
# The disk filesystems are made in image files attached to loop devices; the
# images lie in the temporary folder the script is given (a folder in memory
# under scripts/test.sh), so the filesystems' syncs cost little. The command's
# exit code is the script's.
#
# Everything runs in a mount namespace of its own: the mounts, and with them
# the loop devices (attached to be cleared at their last unmount), go when its
# last process ends, whatever ends it, a kill included. On every other road out
# the script unmounts, detaches and removes them itself.
#
# Where the filesystem cannot be made here (not root, a tool or the kernel's
# support missing, no loop device, the mount refused as inside a container
# without the privilege to mount), the script says which and why in one line
# and ends with 77, the tests' "skipped" (the line also goes to the file
# RIVE_SKIPPED_LOG names); where the CI variable is set that is a failure
# instead, exit code 1.
set -uo pipefail
SKIP=77
kind=${1:-}
[ $# -ge 2 ] || { echo "usage: $0 KIND COMMAND [ARGUMENT...]" >&2; exit 2; }
shift

case $kind in
  btrfs_subvolume) what="a btrfs subvolume" ;;
  btrfs_top_level) what="btrfs's top level" ;;
  xfs) what="xfs" ;;
  ext4) what="ext4" ;;
  overlay_one_fs) what="an overlay with its layers on one ext4" ;;
  overlay_ext4_tmpfs) what="an overlay with its lower layer on ext4 and its upper on tmpfs" ;;
  *) echo "$0: unknown filesystem kind '$kind'" >&2; exit 2 ;;
esac

# The filesystem cannot be made here, for the reason given.
cannot() {
  local line="$what was not made here: $*"
  if [ -n "${CI:-}" ]; then
    echo "FAIL: $line (where CI is set nothing may be skipped)" >&2
    exit 1
  fi
  echo "SKIP: $line"
  [ -n "${RIVE_SKIPPED_LOG:-}" ] && echo "filesystems: $line" >>"$RIVE_SKIPPED_LOG"
  exit $SKIP
}

# ---- what the filesystems need, checked before anything is made
if [ -z "${RIVE_ON_FILESYSTEM_INSIDE:-}" ]; then
  [ "$(id -u)" -eq 0 ] || cannot "mounting a filesystem needs root, and this user is not"
  need_tool() { command -v "$1" >/dev/null 2>&1 || cannot "$1 is not installed (Debian package $2)"; }
  need_tool unshare util-linux
  need_tool mount mount
  need_tool losetup mount
  case $kind in
    btrfs_*) need_tool mkfs.btrfs btrfs-progs; need_tool btrfs btrfs-progs ;;
    xfs) need_tool mkfs.xfs xfsprogs ;;
  esac
  case $kind in
    ext4 | overlay_*) need_tool mkfs.ext4 e2fsprogs ;;
  esac
  # The kernel's support, loaded as a module where it is one.
  need_kernel() {
    grep -qw "$1" /proc/filesystems 2>/dev/null && return
    local why
    why=$(modprobe -q "$1" 2>&1) && grep -qw "$1" /proc/filesystems 2>/dev/null && return
    cannot "the kernel has no $1 support (not built in, and modprobe $1 failed${why:+: $why})"
  }
  case $kind in
    btrfs_*) need_kernel btrfs ;;
    xfs) need_kernel xfs ;;
    ext4) need_kernel ext4 ;;
    overlay_one_fs) need_kernel ext4; need_kernel overlay ;;
    overlay_ext4_tmpfs) need_kernel ext4; need_kernel overlay; need_kernel tmpfs ;;
  esac
  if [ ! -e /dev/loop-control ]; then
    modprobe -q loop 2>/dev/null
    [ -e /dev/loop-control ] ||
      cannot "no loop device can be attached (/dev/loop-control is missing: the loop module is not loaded)"
  fi
  why=$(unshare --mount --propagation private true 2>&1) ||
    cannot "the system refused a mount namespace (a container without the privilege to mount?): $why"
  export RIVE_ON_FILESYSTEM_INSIDE=1
  exec unshare --mount --propagation private bash "$0" "$kind" "$@"
fi
unset RIVE_ON_FILESYSTEM_INSIDE

# ---- the filesystem, in a folder of this run
work=$(mktemp -d "${TMPDIR:-/tmp}/rive-fs-XXXXXX") || cannot "no folder for its images in ${TMPDIR:-/tmp}"
mounts=()  # mount points, in the order they were made
child=""
cleanup() {
  [ -n "$child" ] && kill "$child" 2>/dev/null && wait "$child" 2>/dev/null
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# The plain reason the last step failed: what it said, on one line, without
# mount's pointer to the kernel's log.
reason() { grep -v 'dmesg(1) may have more' "$work/step.log" 2>/dev/null | tr -s ' \t\n' ' ' | sed 's/ $//'; }
# A new filesystem of the given type on an image attached to a loop device,
# mounted at the given folder.
disk() {
  local type=$1 at=$2 image=$work/$1-$(basename "$2").img
  truncate -s 1G "$image" || cannot "its image file could not be made in $work"
  case $type in
    btrfs) mkfs.btrfs -q -f "$image" >"$work/step.log" 2>&1 ;;
    xfs) mkfs.xfs -q -f "$image" >"$work/step.log" 2>&1 ;;
    ext4) mkfs.ext4 -q -F "$image" >"$work/step.log" 2>&1 ;;
  esac || cannot "mkfs.$type failed: $(reason)"
  mkdir -p "$at"
  if ! mount -t "$type" -o loop "$image" "$at" >"$work/step.log" 2>&1; then
    if grep -qi "loop device" "$work/step.log"; then
      cannot "no loop device could be attached for its image: $(reason)"
    fi
    cannot "the system refused to mount $type from a loop device: $(reason)"
  fi
  mounts+=("$at")
}
# A new tmpfs at the given folder.
memory() {
  mkdir -p "$1"
  mount -t tmpfs -o size=4g tmpfs "$1" >"$work/step.log" 2>&1 ||
    cannot "the system refused to mount a tmpfs: $(reason)"
  mounts+=("$1")
}
# An overlay of the given lower, upper and work folders at the given folder.
overlay() {
  mkdir -p "$1" "$2" "$3" "$4"
  mount -t overlay overlay -o "lowerdir=$2,upperdir=$3,workdir=$4" "$1" >"$work/step.log" 2>&1 ||
    cannot "the system refused to mount the overlay: $(reason)"
  mounts+=("$1")
}

case $kind in
  btrfs_subvolume)
    disk btrfs "$work/btrfs"
    btrfs -q subvolume create "$work/btrfs/home" >"$work/step.log" 2>&1 ||
      cannot "its subvolume could not be made: $(reason)"
    folder=$work/btrfs/home
    ;;
  btrfs_top_level)
    disk btrfs "$work/btrfs"
    folder=$work/btrfs/tmp
    ;;
  xfs)
    disk xfs "$work/xfs"
    folder=$work/xfs/tmp
    ;;
  ext4)
    disk ext4 "$work/ext4"
    folder=$work/ext4/tmp
    ;;
  overlay_one_fs)
    # The temporary folder is a folder of the lower layer, as /tmp or a home
    # folder is: what is made in it lands in the upper one.
    disk ext4 "$work/ext4"
    mkdir -p "$work/ext4/lower/tmp"
    overlay "$work/merged" "$work/ext4/lower" "$work/ext4/upper" "$work/ext4/work"
    folder=$work/merged/tmp
    ;;
  overlay_ext4_tmpfs)
    disk ext4 "$work/ext4"
    mkdir -p "$work/ext4/lower/tmp"
    memory "$work/memory"
    overlay "$work/merged" "$work/ext4/lower" "$work/memory/upper" "$work/memory/work"
    folder=$work/merged/tmp
    ;;
esac
mkdir -p "$folder"
chmod 1777 "$folder"  # as /tmp: a test reading as another user passes through it

# The folder is where it was meant to be.
case $kind in
  btrfs_*) expected=btrfs ;;
  xfs) expected=xfs ;;
  ext4) expected=ext2/ext3 ;;
  overlay_*) expected=overlayfs ;;
esac
found=$(stat -f -c %T "$folder")
if [ "$found" != "$expected" ]; then
  echo "FAIL: the folder made on $what lies on $found" >&2
  exit 1
fi

echo "Temporary folder on $what: $folder"
TMPDIR=$folder "$@" &
child=$!
wait "$child"
status=$?
child=""
exit $status
