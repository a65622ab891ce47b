# SPDX-License-Identifier: MIT
# Release and RelWithDebInfo builds get the flags Debian's dpkg-buildflags gives with
# hardening=+all, and debug information free of this checkout's paths so that two builds
# in different folders give the same binary. Debian's compilers build PIE by default.
# A packager who passes dpkg-buildflags himself builds with CMAKE_BUILD_TYPE=None,
# where none of this applies.
if(NOT FASES_HARDENING)
    return()
endif()

include(CheckCXXCompilerFlag)
set(fases_release_configs "$<CONFIG:Release,RelWithDebInfo>")

set(fases_hardening_flags
    -fstack-protector-strong -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2)
foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "fases_has${flag}" var)
    check_cxx_compiler_flag(${flag} ${var})
    if(${var})
        list(APPEND fases_hardening_flags ${flag})
    endif()
endforeach()

# The map for the build folder comes last, so it wins when the build is inside the source.
list(APPEND fases_hardening_flags
    "-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=."
    "-fdebug-prefix-map=${PROJECT_BINARY_DIR}=.")

add_compile_options("$<${fases_release_configs}:${fases_hardening_flags}>")
add_link_options("$<${fases_release_configs}:LINKER:-z,relro;LINKER:-z,now>")
