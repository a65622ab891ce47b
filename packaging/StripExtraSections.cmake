# SPDX-License-Identifier: MIT
# Run by cpack after staging the files, before it splits off the debug information: drops
# the compiler's .comment and the .note section from the program, as dh_strip does for
# Debian's own packages. The build ID note stays, so debuggers still find the -dbgsym file.
find_program(FASES_OBJCOPY NAMES objcopy REQUIRED)
set(program "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/fases-de-la-luna")
if(NOT EXISTS "${program}")
    message(FATAL_ERROR "staged program not found: ${program}")
endif()
execute_process(COMMAND "${FASES_OBJCOPY}" --remove-section=.comment --remove-section=.note
                        "${program}" COMMAND_ERROR_IS_FATAL ANY)
