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
    target_precompile_headers(${name} REUSE_FROM dv_game)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(${name} dv_content)
endfunction()
