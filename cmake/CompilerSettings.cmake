set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Every static library ends up inside a shared one, which shows only the names it lists.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

set(NUV_WARNINGS -Wall -Wextra -Werror)

if(WIN32)
    set(NUV_PLATFORM win32)
    enable_language(RC)
    # SSE2 rounds as the native build does. Hosts call us on a stack aligned to 4 bytes only.
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-msse2$<SEMICOLON>-mfpmath=sse>
                        $<$<COMPILE_LANGUAGE:C,CXX>:-mstackrealign>)
    # Import nothing but Windows' own DLLs.
    add_link_options(-static)
else()
    set(NUV_PLATFORM posix)
    enable_language(ASM)
endif()

if(NUV_SANITIZE)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
endif()
