# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless PROGRAM imports only DLLs that every Windows has, so that it runs alone on a bare
# machine: no libstdc++, libgcc, winpthread or libsodium DLL may be needed beside it.
#   cmake -DOBJDUMP=... -DPROGRAM=... -P system_dlls_only.cmake
cmake_minimum_required(VERSION 3.25)

# Every one of these ships with Windows 10 and 11.
set(system_dlls
    advapi32.dll authz.dll bcrypt.dll comdlg32.dll d3d9.dll d3d11.dll dwmapi.dll dwrite.dll
    dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll netapi32.dll ole32.dll oleaut32.dll
    shcore.dll shell32.dll shlwapi.dll ucrtbase.dll user32.dll userenv.dll uxtheme.dll
    version.dll winmm.dll ws2_32.dll wtsapi32.dll)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
    message(FATAL_ERROR "no imports found in ${PROGRAM}")
endif()
foreach(line IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
        message(FATAL_ERROR "${PROGRAM} needs ${dll}, which a bare Windows does not have")
    endif()
    message(STATUS "imports ${dll}")
endforeach()
