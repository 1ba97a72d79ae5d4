# The browser build of the game: the libraries scripts/web.sh built into PARVOX_WEB_PREFIX, the data a native
# build made in PARVOX_WEB_DATA, and the page in web/.
set(PARVOX_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed SDL and its companions for the browser")
set(PARVOX_WEB_DATA "" CACHE PATH "A native build's run folder holding the game's pictures, sounds and texts")
if(NOT EXISTS "${PARVOX_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${PARVOX_WEB_DATA}/images")
  message(FATAL_ERROR "The browser build is made by scripts/web.sh, which builds the libraries and the data first")
endif()

# By path, not by -l: the compiler driver would read -lSDL2_mixer as a request for its own downloaded copy.
add_library(parvox_web_sdl INTERFACE)
target_include_directories(parvox_web_sdl INTERFACE "${PARVOX_WEB_PREFIX}/include/SDL2" "${PARVOX_WEB_PREFIX}/include")
foreach(archive SDL2_ttf SDL2_mixer SDL2_image freetype SDL2)
  target_link_libraries(parvox_web_sdl INTERFACE "${PARVOX_WEB_PREFIX}/lib/lib${archive}.a")
endforeach()
add_library(PkgConfig::SDL2 ALIAS parvox_web_sdl)

# The page and what it loads: parvox.js, parvox.wasm and parvox.data beside index.html.
function(parvox_web_page target)
  set(page "${CMAKE_BINARY_DIR}/page")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${page}" SUFFIX ".js")
  # SDL's sound and main loop call these from JavaScript; given through a file, as the $ would not survive the
  # generated makefiles.
  file(WRITE "${CMAKE_BINARY_DIR}/web-library-functions.json" "[\"$autoResumeAudioContext\",\"$dynCall\"]")
  set(data "${PARVOX_WEB_DATA}")
  target_link_options(${target} PRIVATE
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','ENV']" -lidbfs.js
    "SHELL:--preload-file ${data}/images@/data/images"
    "SHELL:--preload-file ${data}/resources@/data/resources"
    "SHELL:--preload-file ${data}/locale@/data/locale"
    "SHELL:--preload-file '${data}/Cornerstone Regular.ttf@/data/Cornerstone Regular.ttf'")
  configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${page}/index.html" COPYONLY)
  configure_file("${CMAKE_SOURCE_DIR}/web/page.js" "${page}/page.js" COPYONLY)
endfunction()
