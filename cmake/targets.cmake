# dv_sources(<variable> <folder>): every source file below a folder. There are no source lists to keep up.
function(dv_sources variable folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# dv_program(<name> <folder> <libraries>...): a program in the build folder, beside the content it needs.
function(dv_program name folder)
    dv_sources(sources ${folder})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN})
    dv_prefix_like(${name} dv_game)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(${name} dv_content)
endfunction()

# Every source of a target begins with its layer's header, which is precompiled, except where ccache shares one cache
# between checkouts (its base_dir is set). A precompiled header holds the paths of its checkout, so there every
# checkout's builds would miss the cache for all they compile, and what the header saves each file is far less than
# what a cache hit saves. Elsewhere a checkout only ever hits its own entries.
set(precompile ON)
if(CCACHE)
    execute_process(COMMAND ${CCACHE} --get-config disable OUTPUT_VARIABLE ccache_disabled
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${CCACHE} --get-config base_dir OUTPUT_VARIABLE ccache_base_dir
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT ccache_disabled STREQUAL "true" AND ccache_base_dir)
        set(precompile OFF)
    endif()
endif()
option(DV_PRECOMPILE_HEADERS "Precompile each layer's header" ${precompile})

# dv_prefix_headers(<target> <header>...): headers, found on the include path, that open each source of the target.
function(dv_prefix_headers target)
    set_property(TARGET ${target} PROPERTY DV_PREFIX_HEADERS ${ARGN})
    foreach(header ${ARGN})
        string(REGEX REPLACE "^<(.*)>$" "\\1" header ${header})
        if(DV_PRECOMPILE_HEADERS)
            target_precompile_headers(${target} PRIVATE <${header}>)
        else()
            target_compile_options(${target} PRIVATE "SHELL:-include ${header}")
        endif()
    endforeach()
endfunction()

# dv_prefix_like(<target> <other>): the same opening headers as another target, sharing its precompiled one.
function(dv_prefix_like target other)
    if(DV_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${other})
        # A header precompiled for a shared library is position-independent code, and the compiler takes it only into
        # sources compiled the same way: a program compiles as a position-independent library does, not as the
        # position-independent program that it would be by default.
        get_target_property(other_type ${other} TYPE)
        get_target_property(type ${target} TYPE)
        if(other_type STREQUAL SHARED_LIBRARY AND type STREQUAL EXECUTABLE)
            target_compile_options(${target} PRIVATE -fPIC)
        endif()
    else()
        get_property(headers TARGET ${other} PROPERTY DV_PREFIX_HEADERS)
        dv_prefix_headers(${target} ${headers})
    endif()
endfunction()
