# The browser build (emscripten): the same game sources as the desktop build,
# with this folder's host in place of the desktop one, GLFW 3 and OpenAL from
# emscripten's own libraries and WebGL 2. Included by the top CMakeLists.txt
# when the compiler is emscripten's; scripts/web drives it.
#
#   IMGUI_SOURCE_DIR   Dear ImGui's sources (Debian's imgui source package:
#                      its libimgui.a is native code and cannot be linked here)
#   STB_INCLUDE_DIR    the stb headers (Debian's libstb-dev)
#   BLOOMLIGHT_STAGE_COUNT  number of shipped stages (the page fetches them)

set(IMGUI_SOURCE_DIR "" CACHE PATH "Dear ImGui source folder")
set(STB_INCLUDE_DIR "/usr/include/stb" CACHE PATH "stb headers")
if(NOT EXISTS "${IMGUI_SOURCE_DIR}/imgui.cpp")
  message(FATAL_ERROR "IMGUI_SOURCE_DIR must name Dear ImGui's source folder (scripts/web fetches Debian's)")
endif()
file(GLOB stage_sources ${CMAKE_SOURCE_DIR}/data/stages/src/Stage_*.json)
list(LENGTH stage_sources default_stage_count)
set(BLOOMLIGHT_STAGE_COUNT ${default_stage_count} CACHE STRING "number of shipped stages")

# Size first: the download is the start-up time. Exceptions stay on, so a
# damaged stage file is caught and reported as on the desktop (Debian ships
# emscripten's C++ library prebuilt for them).
add_compile_options(-Oz -fexceptions)
# Its C++ library keeps coroutines under <experimental/coroutine>; compat/ maps them.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/compat)
add_compile_options(-fcoroutines-ts -Wno-deprecated-experimental-coroutine)

add_library(imgui_lib STATIC
  ${IMGUI_SOURCE_DIR}/imgui.cpp ${IMGUI_SOURCE_DIR}/imgui_draw.cpp
  ${IMGUI_SOURCE_DIR}/imgui_tables.cpp ${IMGUI_SOURCE_DIR}/imgui_widgets.cpp
  ${IMGUI_SOURCE_DIR}/imgui_demo.cpp ${IMGUI_SOURCE_DIR}/misc/cpp/imgui_stdlib.cpp
  ${IMGUI_SOURCE_DIR}/backends/imgui_impl_opengl3.cpp)
# WebGL 2 is OpenGL ES 3.0; ImGui would pick ES 2 for emscripten by itself.
target_compile_definitions(imgui_lib PUBLIC IMGUI_IMPL_OPENGL_ES3 IMGUI_DISABLE_DEMO_WINDOWS)
# The include folders match the layout of Debian's libimgui-dev.
target_include_directories(imgui_lib SYSTEM PUBLIC ${IMGUI_SOURCE_DIR} ${IMGUI_SOURCE_DIR}/backends
                           ${IMGUI_SOURCE_DIR}/misc/cpp ${STB_INCLUDE_DIR})
target_compile_options(imgui_lib PRIVATE -w)

# The same core as the desktop's (GAME_FOLDERS comes from the top CMakeLists.txt).
include(${CMAKE_SOURCE_DIR}/cmake/CoreLibrary.cmake)
bloomlight_add_core_library()
target_link_libraries(bloomlight_core PUBLIC imgui_lib)

# The desktop back-end's renderer, key map and sound output serve the browser
# too; the window, the loop, the page's storage and fetching are this folder's.
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
add_library(bloomlight_web STATIC ${WEB_SOURCES}
  ${CMAKE_SOURCE_DIR}/platform/desktop/GlRenderer.cpp
  ${CMAKE_SOURCE_DIR}/platform/desktop/GlResourceCache.cpp
  ${CMAKE_SOURCE_DIR}/platform/desktop/GlShader.cpp
  ${CMAKE_SOURCE_DIR}/platform/desktop/GlfwKeyMap.cpp
  ${CMAKE_SOURCE_DIR}/platform/desktop/OpenAlOutput.cpp)
target_link_libraries(bloomlight_web PUBLIC bloomlight_core)

add_executable(bloomlight main/bloomlight_web.cpp)
target_compile_definitions(bloomlight PRIVATE BLOOMLIGHT_STAGE_COUNT=${BLOOMLIGHT_STAGE_COUNT})
# The GUI's fonts ride along in the preloaded package at the paths the
# desktop reads them from, and so do the text resources (data/Text, read as
# the game starts) in /data; the stages stay outside and are fetched one by one.
set(font_dir /usr/share/fonts/truetype/dejavu)
set(text_resources)
if(EXISTS ${CMAKE_SOURCE_DIR}/data/Text)
  set(text_resources "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/Text@/data/Text")
endif()
target_link_libraries(bloomlight PRIVATE bloomlight_web)
target_link_options(bloomlight PRIVATE
  -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sASSERTIONS=0
  -sEXPORTED_FUNCTIONS=_main,_bloomlight_probe_state,_bloomlight_probe_board
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
  ${text_resources}
  -fexceptions -Oz --closure=0)
