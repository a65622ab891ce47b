# SPDX-License-Identifier: MIT
# Run by cpack after staging the files, before it splits off the debug information: drops
# the compiler's .comment and the .note section from the program and its window module, as
# dh_strip does for Debian's own packages. The build ID note stays, so debuggers still find
# the -dbgsym file.
find_program(FASES_OBJCOPY NAMES objcopy REQUIRED)
set(program "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/fases-de-la-luna")
if(NOT EXISTS "${program}")
    message(FATAL_ERROR "staged program not found: ${program}")
endif()
file(GLOB_RECURSE modules
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/lib/*/fases-de-la-luna-window.so")
if(NOT modules)
    message(FATAL_ERROR "staged window module not found")
endif()
foreach(file IN ITEMS "${program}" ${modules})
    execute_process(COMMAND "${FASES_OBJCOPY}" --remove-section=.comment --remove-section=.note
                            "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
