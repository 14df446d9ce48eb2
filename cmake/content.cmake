# The programs find the authored files in content/ and what the build makes of them in generated/, both beside them.
set(DV_CONTENT_DIR ${CMAKE_SOURCE_DIR}/content)
set(DV_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

file(CREATE_LINK ${DV_CONTENT_DIR} ${CMAKE_BINARY_DIR}/content SYMBOLIC)
file(MAKE_DIRECTORY ${DV_GENERATED_DIR})

add_custom_target(dv_content ALL)
