find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(Boost 1.81 CONFIG REQUIRED COMPONENTS json)
find_library(BOX2D_LIBRARY box2d REQUIRED)

pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
pkg_check_modules(PLATFORM REQUIRED IMPORTED_TARGET glesv2 freetype2 openal libcurl libjpeg)
# The packer's own: it links none of the engine's other libraries.
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# These two add flags of their own, which would keep their users from sharing a precompiled header.
set_target_properties(PkgConfig::SDL PkgConfig::PLATFORM PROPERTIES INTERFACE_COMPILE_OPTIONS "")
set_target_properties(Boost::json PROPERTIES INTERFACE_COMPILE_DEFINITIONS "")

find_path(DV_FONT_DIR Comfortaa-Regular.ttf PATHS /usr/share/fonts/truetype/comfortaa REQUIRED)
