# System libraries, found once for the whole tree as imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Iconv REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng16)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# vorbisfile's pkg-config file omits -lvorbis.
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# Google Highway: the pixel kernels, one source dispatched at run time.
pkg_check_modules(HWY REQUIRED IMPORTED_TARGET libhwy)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
  libavformat libavcodec libavutil libswscale libswresample)

# Dear ImGui: the library carries its SDL2 platform backend; the SDL_Renderer backend
# is compiled from the example source Debian ships with the package's documentation.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
set(NAX_IMGUI_SDLRENDERER_SOURCE
  /usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdlrenderer.cpp)
add_library(nax_imgui_sdlrenderer STATIC ${NAX_IMGUI_SDLRENDERER_SOURCE})
target_include_directories(nax_imgui_sdlrenderer PUBLIC /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(nax_imgui_sdlrenderer PUBLIC PkgConfig::IMGUI PkgConfig::SDL2)
set_target_properties(nax_imgui_sdlrenderer PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(nax_imgui_sdlrenderer PRIVATE -w)

if(NAX_TESTS)
  find_package(GTest REQUIRED)
endif()
if(NAX_BENCH)
  find_package(benchmark REQUIRED)
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
endif()
