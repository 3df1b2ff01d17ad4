# Checks what a built module shows and needs:
#
#   cmake -DHEADER=include/NUVMbAPI.h -DMODULE=<lib>.so|<lib>.dll [-DDUMP=<objdump or nm>] \
#         -P cmake/CheckModule.cmake
#   cmake -DEXPORTS=<name>;... -DMODULE=... -P cmake/CheckModule.cmake
#
# The module must export exactly the functions that the header declares (or the names given), no
# more and no fewer.
# A DLL must also import nothing but Windows' own libraries: a runtime DLL beside it (libstdc++,
# libgcc, winpthread) would be missing on the host's machine.
cmake_minimum_required(VERSION 3.25)

# The libraries that every Windows has, in capitals.
set(windows_libraries ADVAPI32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL OLEAUT32.DLL
    SECUR32.DLL SHELL32.DLL USER32.DLL VERSION.DLL WININET.DLL WS2_32.DLL WSOCK32.DLL)

function(fail)
    list(JOIN ARGN "" text)
    message(FATAL_ERROR "${MODULE}: ${text}")
endfunction()

# The functions that the header declares: "<result> NMA_CALL <name>(".
if(EXPORTS)
    set(header)
    foreach(name IN LISTS EXPORTS)
        string(APPEND header "NMA_CALL ${name}(\n")
    endforeach()
    set(HEADER "the list")
else()
    file(READ ${HEADER} header)
endif()
string(REGEX MATCHALL "NMA_CALL[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*\\(" declarations "${header}")
set(declared)
foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE "NMA_CALL[ \t]+([A-Za-z0-9_]+).*" "\\1" name "${declaration}")
    list(APPEND declared ${name})
endforeach()
list(REMOVE_DUPLICATES declared)
list(LENGTH declared declared_count)
if(declared_count EQUAL 0)
    message(FATAL_ERROR "${HEADER} declares no function")
endif()

get_filename_component(extension ${MODULE} LAST_EXT)
set(exported)
if(extension STREQUAL ".dll")
    if(NOT DUMP)
        set(DUMP i686-w64-mingw32-objdump)
    endif()
    execute_process(COMMAND ${DUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
    if(failed)
        fail("${DUMP} cannot read it")
    endif()
    # The export table's names: "\t[   3] NMAConfigBegin" under "[Ordinal/Name Pointer] Table".
    string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]*\\[[ 0-9]+\\][^\n]*\n)*)"
           table "${dump}")
    string(REGEX MATCHALL "[ \t][A-Za-z0-9_@]+\n" rows "${CMAKE_MATCH_1}")
    foreach(row IN LISTS rows)
        string(STRIP "${row}" name)
        list(APPEND exported ${name})
    endforeach()

    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    set(foreign)
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "DLL Name: *" "" library "${import}")
        string(STRIP "${library}" library)
        string(TOUPPER "${library}" upper)
        if(NOT upper IN_LIST windows_libraries)
            list(APPEND foreign ${library})
        endif()
    endforeach()
    if(foreign)
        list(JOIN foreign ", " foreign)
        fail("imports libraries that are not Windows' own: ${foreign}")
    endif()
else()
    if(NOT DUMP)
        set(DUMP nm)
    endif()
    execute_process(COMMAND ${DUMP} --dynamic --defined-only ${MODULE}
                    OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
    if(failed)
        fail("${DUMP} cannot read it")
    endif()
    # "<address> <type> <name>"; every defined dynamic symbol counts, whatever its type.
    string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Za-z] [^\n]+" rows "${dump}")
    foreach(row IN LISTS rows)
        string(REGEX REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "" name "${row}")
        list(APPEND exported ${name})
    endforeach()
endif()

if(NOT exported)
    fail("exports nothing")
endif()
set(missing ${declared})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${declared})
if(missing OR extra)
    list(JOIN missing ", " missing)
    list(JOIN extra ", " extra)
    fail("exports differ from the ${declared_count} names of ${HEADER}; "
         "missing: ${missing}; not in the header: ${extra}")
endif()
list(LENGTH exported exported_count)
if(NOT exported_count EQUAL declared_count)
    fail("exports ${exported_count} names for the ${declared_count} of ${HEADER}")
endif()
set(summary "exports exactly what ${HEADER} names (${declared_count})")
if(extension STREQUAL ".dll")
    string(APPEND summary " and imports only Windows' own libraries")
endif()
message(STATUS "${MODULE}: ${summary}")
