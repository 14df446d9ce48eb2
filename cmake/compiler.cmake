set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# Line tables are enough for sanitizer reports and stack traces, and keep compiling and linking quick.
set(CMAKE_CXX_FLAGS_DEBUG "-O0 -gline-tables-only")

add_compile_options(
    -Wall -Wextra -Wnon-virtual-dtor -Werror
    -Wno-missing-field-initializers -Wno-missing-designated-field-initializers -Wno-unused-parameter
    # The standard library's own stable sort calls a function that it has deprecated.
    -Wno-deprecated-declarations
    # Replays and save files depend on every machine rounding floats alike.
    -ffp-contract=off
    # Lets ccache reuse the precompiled headers.
    "SHELL:-Xclang -fno-pch-timestamp"
    # The debug information names the folder that each file is compiled in, and ccache would keep one entry for each
    # such folder: named ".", the builds of every checkout can share the cache.
    -fdebug-prefix-map=${CMAKE_BINARY_DIR}=.)
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_FORCE_EXPLICIT_CTOR GLM_FORCE_XYZW_ONLY)
add_link_options(-fuse-ld=lld)
# A program at no fixed address would otherwise carry some eighty thousand relocations of 24 bytes each, two megabytes
# that are read as it starts and then stay in its memory: packed, they take a few kilobytes.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:-z,pack-relative-relocs>)

if(DV_SANITIZE OR DV_FUZZ)
    # The address sanitizer already finds what the vptr check would, at a fraction of the build time.
    set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer -fsanitize-address-outline-instrumentation)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
endif()

# Sanitized, the game is about a quarter of a gigabyte, which fifty test programs and the tools would each carry a copy
# of: there the layers are shared libraries instead. The game as shipped, and the fuzzing programs, stay one program.
if(DV_SANITIZE AND NOT DV_FUZZ)
    set(shared_layers ON)
else()
    set(shared_layers OFF)
endif()
option(DV_SHARED_LAYERS "Link the layers and the driver as shared libraries" ${shared_layers})
if(DV_SHARED_LAYERS)
    set(DV_LAYER_TYPE SHARED)
    # Every test process relocates the libraries as it starts. Calls within a library then need no lookup, and the
    # relocations that are left are packed.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic-functions,-z,pack-relative-relocs>)
    # A program finds the libraries' symbols by name as it runs, so one that has changed inside needs no relinking of
    # what uses it: a change of one source relinks one library, and not every program above it. What a changed header
    # touches is compiled and linked again as ever; a symbol taken away while its header stays shows when a program
    # starts or calls it, instead of when it links.
    set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
else()
    set(DV_LAYER_TYPE STATIC)
endif()

if(NOT DV_SANITIZE AND NOT DV_FUZZ)
    # The code of the program as shipped stays in its memory as it runs: functions that no one calls, and copies of
    # identical ones whose address nothing takes, are left out of it, a megabyte of its fifteen.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:--icf=safe,--gc-sections>)
endif()

if(DV_SANITIZE OR DV_FUZZ)
    # A sanitized program at no fixed address has about three million relocations, which each test process applies as
    # it starts: at a fixed address the programs are a fifth smaller, and quicker to link and to start.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

if(DV_FUZZ)
    # Everything reports its coverage to the fuzzer; only the fuzzing programs link its driver.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(DV_SANITIZE OR DV_FUZZ)
    # Sanitized code optimised a little runs several times as fast as unoptimised, with every check still in it: the
    # tests and the soak finish sooner, and the fuzzer tries more inputs a second.
    set(CMAKE_CXX_FLAGS_DEBUG "-O1 -gline-tables-only")
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
