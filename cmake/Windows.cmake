# The Windows build of the game, cross-built by scripts/windows.sh: SDL and its companions from
# PARVOX_WINDOWS_PREFIX, linked statically into one program, and the data a native build made in
# PARVOX_WINDOWS_DATA (its run folder and its icons).
set(PARVOX_WINDOWS_DATA "" CACHE PATH "A native build folder holding the game's pictures, sounds, texts and icons")
if(NOT EXISTS "${PARVOX_WINDOWS_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${PARVOX_WINDOWS_DATA}/run/images")
  message(FATAL_ERROR "The Windows build is made by scripts/windows.sh, which builds the libraries and the data first")
endif()
enable_language(RC)

add_library(parvox_windows_sdl INTERFACE)
target_include_directories(parvox_windows_sdl INTERFACE "${PARVOX_WINDOWS_PREFIX}/include/SDL2"
                                                        "${PARVOX_WINDOWS_PREFIX}/include")
foreach(archive SDL2_ttf SDL2_mixer SDL2_image freetype SDL2)
  target_link_libraries(parvox_windows_sdl INTERFACE "${PARVOX_WINDOWS_PREFIX}/lib/lib${archive}.a")
endforeach()
# What SDL calls of Windows itself.
target_link_libraries(parvox_windows_sdl INTERFACE
  kernel32 user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32 dinput8)
add_library(PkgConfig::SDL2 ALIAS parvox_windows_sdl)

# One program with nothing beside it but its data: the C and C++ libraries and the threads library go in too.
add_link_options(-static -static-libgcc -static-libstdc++)

# The game's program: no console window (-mwindows), SDL's WinMain calling main, the icon and the version.
function(parvox_windows_program target)
  set(icon "${CMAKE_BINARY_DIR}/parvox.ico")
  set(icon_pictures)
  foreach(size IN ITEMS 32 48 64 128 256)
    list(APPEND icon_pictures "${PARVOX_WINDOWS_DATA}/icons/${size}/org.parvox.Parvox.png")
  endforeach()
  find_program(PARVOX_CONVERT convert REQUIRED)
  add_custom_command(OUTPUT "${icon}"
    COMMAND "${PARVOX_CONVERT}" ${icon_pictures} "${icon}"
    DEPENDS ${icon_pictures}
    COMMENT "Making the program's icon"
    VERBATIM)
  set(PARVOX_ICON_FILE "${icon}")
  string(REPLACE "." "," PARVOX_VERSION_COMMAS "${PROJECT_VERSION}.0")
  configure_file("${CMAKE_SOURCE_DIR}/packaging/windows/parvox.rc.in" "${CMAKE_BINARY_DIR}/parvox.rc" @ONLY)
  set_source_files_properties("${CMAKE_BINARY_DIR}/parvox.rc" PROPERTIES OBJECT_DEPENDS "${icon}")
  target_sources(${target} PRIVATE "${CMAKE_BINARY_DIR}/parvox.rc")
  # The C runtime's start calls WinMain, which SDL2main gives: the runtime first, so the linker still looks for it.
  target_link_libraries(${target} PRIVATE mingw32 "${PARVOX_WINDOWS_PREFIX}/lib/libSDL2main.a")
  target_link_options(${target} PRIVATE -mwindows)
  target_compile_definitions(${target} PRIVATE PARVOX_VERSION="${PROJECT_VERSION}")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME Parvox)

  # The run folder as on Linux: the program beside the font, images/, resources/ and locale/.
  add_custom_target(parvox_windows_data ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${PARVOX_WINDOWS_DATA}/run/images" "${PARVOX_RUN_DIR}/images"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${PARVOX_WINDOWS_DATA}/run/resources" "${PARVOX_RUN_DIR}/resources"
    COMMAND ${CMAKE_COMMAND} -E copy "${PARVOX_WINDOWS_DATA}/run/Cornerstone Regular.ttf"
            "${PARVOX_WINDOWS_DATA}/run/Cornerstone Regular.LICENSE.txt" "${PARVOX_RUN_DIR}"
    VERBATIM)
  add_dependencies(${target} parvox_windows_data)

  # What the zip and the installer hold: the run folder without anything a test game left there.
  install(TARGETS ${target} RUNTIME DESTINATION .)
  install(DIRECTORY "${PARVOX_RUN_DIR}/" DESTINATION .
    FILES_MATCHING
      PATTERN "*.png"
      PATTERN "*.wav"
      PATTERN "*.mo"
      PATTERN "*.ttf"
      PATTERN "Cornerstone Regular.LICENSE.txt"
      REGEX "/resources/[^/]*\\.txt$"
      REGEX "/resources/demo\\.replay$")
  install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt)
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/windows/README.txt" DESTINATION .)
endfunction()

# What scripts/windows_bench.sh measures under Wine against the Linux build: the start-up to the first frame and
# the frame floor (one empty frame's copy, upload and present).
function(parvox_windows_bench)
  add_executable(parvox_first_frame "${CMAKE_SOURCE_DIR}/bench/first_frame/FirstFrameMain.cpp")
  add_executable(parvox_bench "${CMAKE_SOURCE_DIR}/bench/BenchMain.cpp" "${CMAKE_SOURCE_DIR}/bench/BenchGame.cpp"
                              "${CMAKE_SOURCE_DIR}/bench/frame_bench.cpp")
  find_package(benchmark REQUIRED)
  target_link_libraries(parvox_bench PRIVATE benchmark::benchmark)
  target_compile_definitions(parvox_bench PRIVATE PARVOX_RUN_DIR="Z:${PARVOX_RUN_DIR}")
  foreach(target parvox_first_frame parvox_bench)
    target_link_libraries(${target} PRIVATE parvox_game mingw32 "${PARVOX_WINDOWS_PREFIX}/lib/libSDL2main.a")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  endforeach()
endfunction()

# The files layer's and the settings' tests, run under Wine: the Windows calls behind the game's files.
function(parvox_windows_tests)
  find_package(GTest REQUIRED)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/game/files/*.cpp"
                                      "${CMAKE_SOURCE_DIR}/tests/game/settings/*.cpp")
  add_executable(parvox_windows_files_tests ${sources} "${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp"
                 "${CMAKE_SOURCE_DIR}/tests/support/GameTestSupport.cpp")
  target_include_directories(parvox_windows_files_tests PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(parvox_windows_files_tests PRIVATE parvox_game GTest::gtest GTest::gmock)
  # Run under Wine, which shows this machine's root as drive Z:.
  target_compile_definitions(parvox_windows_files_tests PRIVATE PARVOX_RUN_DIR="Z:${PARVOX_RUN_DIR}"
                                                                PARVOX_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}")
  set_target_properties(parvox_windows_files_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
endfunction()
