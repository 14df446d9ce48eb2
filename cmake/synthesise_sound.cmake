# cmake -DSOX=<program> -DRECIPE=<file.sound> -DCLIP=<file.wav> -P synthesise_sound.cmake
file(STRINGS ${RECIPE} lines REGEX "^[^#]")
list(JOIN lines " " recipe)
separate_arguments(effects UNIX_COMMAND "${recipe}")

# Without a length SoX would write until the disk is full; and before the first effect, a word would name a file.
if(NOT recipe MATCHES "^synth +[0-9.]*[1-9][0-9.]* ")
    message(FATAL_ERROR "${RECIPE}: a recipe starts with `synth` and a length in seconds.")
endif()

get_filename_component(folder ${CLIP} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
# -R and -D give the same noise on every build, and silence that is silent.
execute_process(
    COMMAND ${SOX} -R -D -r 44100 -n -b 16 ${CLIP} ${effects} channels 1
    RESULT_VARIABLE result ERROR_VARIABLE complaint TIMEOUT 60)
if(NOT result EQUAL 0)
    file(REMOVE ${CLIP})
    message(FATAL_ERROR "${RECIPE}: ${complaint}")
endif()
