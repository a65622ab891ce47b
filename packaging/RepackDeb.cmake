# SPDX-License-Identifier: MIT
# Run by cpack after it has written the packages: rebuilds each .deb and .ddeb with
# dpkg-deb, as Debian's own tools make them, so that neither depends on who packs them or
# where:
#  - every folder 0755 and every file 0644, the program 0755, whatever the umask;
#  - md5sums listing the package's own paths (CPack writes its staging path into the
#    -dbgsym one), every file dated by SOURCE_DATE_EPOCH, owner root;
#  - the -dbgsym package names its source package, shares the main package's
#    documentation through a symlink, and its .debug file is compressed and not
#    executable, as dh_strip makes it.
find_program(FASES_DPKG_DEB dpkg-deb REQUIRED)
find_program(FASES_OBJCOPY NAMES objcopy REQUIRED)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set (CPackProject.cmake sets it)")
endif()
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
set(package "${CPACK_PACKAGE_NAME}")

# Installed-Size as dpkg-gencontrol counts it: KiB per file rounded up, one per folder
# and symlink.
function(fases_installed_size root out)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
    list(FILTER entries EXCLUDE REGEX "^DEBIAN(/|$)")
    set(total 0)
    foreach(entry IN LISTS entries)
        set(entry "${root}/${entry}")
        if(IS_SYMLINK "${entry}" OR IS_DIRECTORY "${entry}")
            math(EXPR total "${total} + 1")
        else()
            file(SIZE "${entry}" size)
            math(EXPR total "${total} + (${size} + 1023) / 1024")
        endif()
    endforeach()
    set(${out} ${total} PARENT_SCOPE)
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.d?deb$")
        continue()
    endif()
    get_filename_component(name "${deb}" NAME)
    set(root "${CPACK_TOPLEVEL_DIRECTORY}/repack/${name}")
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}")
    execute_process(COMMAND "${FASES_DPKG_DEB}" --raw-extract "${deb}" "${root}"
                    COMMAND_ERROR_IS_FATAL ANY)

    if(name MATCHES "\\.ddeb$")
        file(GLOB_RECURSE debug_files "${root}/usr/lib/debug/*.debug")
        foreach(debug_file IN LISTS debug_files)
            execute_process(COMMAND "${FASES_OBJCOPY}" --compress-debug-sections "${debug_file}"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
        file(MAKE_DIRECTORY "${root}/usr/share/doc")
        file(CREATE_LINK ${package} "${root}/usr/share/doc/${package}-dbgsym" SYMBOLIC)
    endif()

    # Modes: only the programs in usr/bin are executable.
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
    list(APPEND entries . DEBIAN)
    foreach(entry IN LISTS entries)
        set(path "${root}/${entry}")
        if(IS_SYMLINK "${path}")
            continue()
        elseif(IS_DIRECTORY "${path}")
            file(CHMOD "${path}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                 GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        elseif(entry MATCHES "^usr/bin/")
            file(CHMOD "${path}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                 GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        else()
            file(CHMOD "${path}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        endif()
    endforeach()

    # md5sums of the files shipped, by their paths in the package, in a fixed order.
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
    list(FILTER files EXCLUDE REGEX "^DEBIAN/")
    list(SORT files)
    set(md5sums "")
    foreach(file IN LISTS files)
        if(NOT IS_SYMLINK "${root}/${file}")
            file(MD5 "${root}/${file}" sum)
            string(APPEND md5sums "${sum}  ${file}\n")
        endif()
    endforeach()
    file(WRITE "${root}/DEBIAN/md5sums" "${md5sums}")

    fases_installed_size("${root}" installed_size)
    file(READ "${root}/DEBIAN/control" control)
    string(REGEX REPLACE "Installed-Size: [0-9]+" "Installed-Size: ${installed_size}" control
                         "${control}")
    if(name MATCHES "\\.ddeb$" AND NOT control MATCHES "\nSource:")
        string(REGEX REPLACE "(^|\n)(Package: [^\n]*\n)" "\\1\\2Source: ${package}\n" control
                             "${control}")
    endif()
    file(WRITE "${root}/DEBIAN/control" "${control}")
    file(CHMOD "${root}/DEBIAN/control" "${root}/DEBIAN/md5sums"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

    # Every file, folder and link dated by SOURCE_DATE_EPOCH (touch -h leaves link targets).
    execute_process(COMMAND find "${root}" -exec touch -h -d "@${epoch}" {} +
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${deb}")
    execute_process(COMMAND "${FASES_DPKG_DEB}" --root-owner-group -Zxz --build "${root}" "${deb}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${root}")
endforeach()
