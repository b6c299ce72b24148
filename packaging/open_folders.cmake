# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack between staging the install and packing it. The folders the install
# made are as open as the umask of whoever packs allows (CMake's mkdir keeps to it);
# in the package they are 0755, as Debian's.
file(CHMOD_RECURSE ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
