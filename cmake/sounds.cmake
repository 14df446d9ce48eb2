# Each content/<path>.sound, a recipe of SoX effects, becomes the clip generated/<path>.wav.
find_program(SOX sox REQUIRED)
set(synthesise ${CMAKE_CURRENT_LIST_DIR}/synthesise_sound.cmake)

file(GLOB_RECURSE recipes CONFIGURE_DEPENDS RELATIVE ${DV_CONTENT_DIR} ${DV_CONTENT_DIR}/*.sound)
set(clips)
foreach(recipe ${recipes})
    string(REGEX REPLACE "\\.sound$" ".wav" clip ${DV_GENERATED_DIR}/${recipe})
    add_custom_command(
        OUTPUT ${clip}
        COMMAND ${CMAKE_COMMAND} -DSOX=${SOX} -DRECIPE=${DV_CONTENT_DIR}/${recipe} -DCLIP=${clip} -P ${synthesise}
        DEPENDS ${DV_CONTENT_DIR}/${recipe} ${synthesise}
        COMMENT "Synthesising ${recipe}"
        VERBATIM)
    list(APPEND clips ${clip})
endforeach()

add_custom_target(dv_sounds DEPENDS ${clips})
add_dependencies(dv_content dv_sounds)
