# The browser build (emscripten): the same engine and game, the web backend instead of the
# desktop one, and the libraries tools/web-libs.sh built into WEB_PREFIX.
set(WEB_PREFIX "" CACHE PATH "Where tools/web-libs.sh installed the browser libraries")
set(WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "The content the page carries")
if(NOT EXISTS "${WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "WEB_PREFIX (${WEB_PREFIX}) holds no browser libraries: run tools/web-build.sh")
endif()

# JSON and content errors are exceptions caught by their loaders, so catching must work.
set(WEB_FLAGS -fexceptions -Wno-deprecated-experimental-coroutine)
add_compile_options(${WEB_FLAGS} -include ${CMAKE_SOURCE_DIR}/src/platform/web/compat/WebCompat.h)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/compat ${WEB_PREFIX}/include
    ${WEB_PREFIX}/include/SDL2 ${WEB_PREFIX}/include/bullet ${WEB_PREFIX}/include/stb)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
# libcurl is a desktop library: the browser asks through its own fetch (src/platform/web/).
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/(sdl|gl|web)/|/CurlHttpClient\\.cpp$")
file(GLOB_RECURSE WEB_BACKEND_SOURCES CONFIGURE_DEPENDS src/platform/gl/*.cpp src/platform/web/*.cpp)
# The desktop window and its app services (they spawn programs) stay out; input, sound and the
# letterbox are shared.
list(APPEND WEB_BACKEND_SOURCES src/platform/sdl/SdlInput.cpp src/platform/sdl/SdlMixerAudio.cpp
    src/platform/sdl/SdlMusicStream.cpp
    src/platform/sdl/LogicalView.cpp)
set(GAME_DIRS definitions field profile puzzle scenes ui effects services)
set(GAME_SOURCES "")
foreach(dir ${GAME_DIRS})
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS src/${dir}/*.cpp)
    list(APPEND GAME_SOURCES ${dir_sources})
endforeach()

add_executable(pusher src/main.cpp src/game_anchor.cpp ${PLATFORM_SOURCES} ${GAME_SOURCES}
    ${WEB_BACKEND_SOURCES})
target_include_directories(pusher PRIVATE src)
target_compile_definitions(pusher PRIVATE PUSHER_SOURCE_ASSETS="/assets")
set(WEB_LIBS SDL2_ttf SDL2_mixer SDL2 freetype vorbisfile vorbis ogg z BulletDynamics
    BulletCollision LinearMath sqlite3)
foreach(lib ${WEB_LIBS})
    # By full path: emscripten turns -lSDL2_mixer and the like into its download-only ports.
    target_link_libraries(pusher PRIVATE ${WEB_PREFIX}/lib/lib${lib}.a)
endforeach()
set_target_properties(pusher PROPERTIES SUFFIX ".js")
target_link_options(pusher PRIVATE ${WEB_FLAGS}
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -sFETCH=1
    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','ccall']
    # SDL's audio start on the first tap needs these JS library functions; their "$" names go
    # through a response file, out of reach of CMake's and the shell's quoting.
    @${CMAKE_SOURCE_DIR}/cmake/web-link.rsp
    # The fonts go where the desktop build finds them.
    "SHELL:--preload-file ${WEB_ASSETS}@/assets"
    "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${WEB_FONTS}/NotoSansCJK-Regular.ttc@/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
    "SHELL:--exclude-file *.md")
