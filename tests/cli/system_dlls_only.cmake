# Fails unless PROGRAM imports only DLLs that every Windows has, so that it runs alone on a bare
# machine: no libstdc++, libgcc, winpthread or libsodium DLL may be needed beside it.
#   cmake -DOBJDUMP=... -DPROGRAM=... -P system_dlls_only.cmake
cmake_minimum_required(VERSION 3.25)

set(system_dlls advapi32.dll bcrypt.dll kernel32.dll msvcrt.dll shell32.dll user32.dll ucrtbase.dll)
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
