# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once it has made the package. Two things in CPack's .deb come from the
# machine that packs rather than from the source: the modes of the ar members, which
# follow the umask, and Installed-Size, which adds up the directories' sizes on the
# file system cpack staged on. This makes the control archive again with the size
# counted as dpkg-gencontrol counts it, and the ar container with Debian's modes; the
# data archive stays as CPack made it.

# An ar header field: left-aligned, padded with spaces.
function(ar_field value width result)
    string(LENGTH "${value}" length)
    math(EXPR padding "${width} - ${length}")
    string(REPEAT " " ${padding} spaces)
    set(${result} "${${result}}${value}${spaces}" PARENT_SCOPE)
endfunction()

set(epoch $ENV{SOURCE_DATE_EPOCH})
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(parts ${package}.parts)
    file(REMOVE_RECURSE ${parts})
    file(ARCHIVE_EXTRACT INPUT ${package} DESTINATION ${parts})
    file(ARCHIVE_EXTRACT INPUT ${parts}/control.tar.gz DESTINATION ${parts}/control)
    file(GLOB data_archive RELATIVE ${parts} ${parts}/data.tar*)
    file(ARCHIVE_EXTRACT INPUT ${parts}/${data_archive} DESTINATION ${parts}/data)

    # Each file in whole KiB, anything else 1 KiB.
    set(installed_size 0)
    file(GLOB_RECURSE installed LIST_DIRECTORIES true ${parts}/data/*)
    foreach(path IN LISTS installed)
        if(IS_DIRECTORY ${path} OR IS_SYMLINK ${path})
            math(EXPR installed_size "${installed_size} + 1")
        else()
            file(SIZE ${path} bytes)
            math(EXPR installed_size "${installed_size} + (${bytes} + 1023) / 1024")
        endif()
    endforeach()

    # The package has no maintainer scripts: both control files are plain data.
    file(GLOB control_files RELATIVE ${parts}/control ${parts}/control/*)
    if(NOT control_files STREQUAL "control;md5sums")
        message(FATAL_ERROR "Unexpected control files in ${package}: ${control_files}")
    endif()
    file(READ ${parts}/control/control control)
    if(NOT control MATCHES "\nInstalled-Size: [0-9]+\n")
        message(FATAL_ERROR "No Installed-Size in the control file of ${package}")
    endif()
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${installed_size}\n"
        control "${control}")
    file(WRITE ${parts}/control/control "${control}")
    execute_process(
        COMMAND tar --create --format=gnu --owner=root:0 --group=root:0 --mode=0644
                --mtime=@${epoch} --directory=${parts}/control ./control ./md5sums
        COMMAND gzip -9n
        OUTPUT_FILE ${parts}/control.tar.gz
        COMMAND_ERROR_IS_FATAL ANY)

    file(WRITE ${parts}/ar_magic "!<arch>\n")
    file(WRITE ${parts}/ar_padding "\n")
    set(pieces ${parts}/ar_magic)
    foreach(member IN ITEMS debian-binary control.tar.gz ${data_archive})
        file(SIZE ${parts}/${member} size)
        set(header "")
        ar_field(${member} 16 header)
        ar_field(${epoch} 12 header)
        ar_field(0 6 header)
        ar_field(0 6 header)
        ar_field(100644 8 header)
        ar_field(${size} 10 header)
        file(WRITE ${parts}/${member}.header "${header}`\n")
        list(APPEND pieces ${parts}/${member}.header ${parts}/${member})
        math(EXPR odd "${size} % 2")
        if(odd)
            list(APPEND pieces ${parts}/ar_padding)
        endif()
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${pieces}
        OUTPUT_FILE ${package} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${parts})
endforeach()
