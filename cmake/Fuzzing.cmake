# The fuzzing build: every library compiled for libFuzzer's coverage, under AddressSanitizer and
# UBSan, and the programs of fuzz/ linked with libFuzzer's driver. Only clang offers libFuzzer.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzzing build needs clang, not ${CMAKE_CXX_COMPILER_ID}")
endif()

set(NUV_FUZZ_SANITIZERS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=fuzzer-no-link;${NUV_FUZZ_SANITIZERS}>"
                    "$<$<COMPILE_LANGUAGE:C,CXX>:-fno-omit-frame-pointer>")
add_compile_definitions(_GLIBCXX_ASSERTIONS)
add_link_options(${NUV_FUZZ_SANITIZERS})
