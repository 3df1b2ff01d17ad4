# The kinds of target that the project is made of.

find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)

function(nuv_enable_warnings target)
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:C,CXX>:${NUV_WARNINGS}>")
endfunction()

# nuv_add_library(<name> SOURCES <file>... [USES <target>...])
# A static library: one top folder of src/.
function(nuv_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_USES})
    nuv_enable_warnings(${name})
endfunction()

# nuv_add_module(<name> SOURCES <file>... EXPORTS <function>... [USES <target>...])
# <name>.dll or lib<name>.so, which exports the C functions listed and nothing else. On Linux that
# also keeps out the "unique" symbols that would stop it from ever being unloaded.
function(nuv_add_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;EXPORTS;USES")
    add_library(${name} SHARED ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_USES})
    nuv_enable_warnings(${name})

    if(WIN32)
        set(exports ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
        list(JOIN arg_EXPORTS "\n" names)
        file(CONFIGURE OUTPUT ${exports} CONTENT "EXPORTS\n${names}\n")
        target_sources(${name} PRIVATE ${exports})
        set_target_properties(${name} PROPERTIES PREFIX "")
        # The thread primitives of the compiler's runtime and the entry point that gives back
        # what they hold, so that the DLL can be loaded and unloaded any number of times.
        target_link_libraries(${name} PRIVATE module_runtime)
        target_link_options(${name} PRIVATE LINKER:--entry=_ModuleEntry@12)
    else()
        set(exports ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
        file(CONFIGURE OUTPUT ${exports} CONTENT "{ global: ${arg_EXPORTS}; local: *; };\n")
        target_link_options(${name} PRIVATE LINKER:--version-script=${exports} LINKER:-z,defs)
        set_target_properties(${name} PROPERTIES LINK_DEPENDS ${exports} CXX_VISIBILITY_PRESET default)
    endif()
endfunction()

# nuv_add_string_tables(<name> <messages.toml> [HEADER <file>])
# A target that puts the string tables into each program or module that links it, however
# indirectly. HEADER also writes the enumeration of the message ids.
function(nuv_add_string_tables name source)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "HEADER" "")
    cmake_path(ABSOLUTE_PATH source)
    set(compiler ${PROJECT_SOURCE_DIR}/tools/compile-messages)
    set(tables ${CMAKE_CURRENT_BINARY_DIR}/${name}$<IF:$<PLATFORM_ID:Windows>,.rc,.s>)
    add_custom_command(
        OUTPUT ${tables} ${arg_HEADER}
        COMMAND Python3::Interpreter ${compiler} ${source} ${tables} ${arg_HEADER}
        DEPENDS ${compiler} ${source}
        VERBATIM)

    # No code names the tables, so a linker would leave them behind in a static library.
    add_library(${name}_object OBJECT ${tables} ${arg_HEADER})
    add_library(${name} INTERFACE)
    add_dependencies(${name} ${name}_object)
    target_link_libraries(${name} INTERFACE $<TARGET_OBJECTS:${name}_object>)
endfunction()
