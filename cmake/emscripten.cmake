# The browser build: Emscripten's own CMake toolchain, found beside the emcc
# on PATH (Debian's package keeps it in /usr/share/emscripten, emsdk in
# upstream/emscripten), or below EMSCRIPTEN_ROOT where that is given.
if(NOT EMSCRIPTEN_ROOT)
  find_program(emcc_path emcc)
  if(NOT emcc_path)
    message(FATAL_ERROR "No emcc on PATH: the browser build needs Emscripten (Debian's package emscripten, "
                        "or emsdk's), or EMSCRIPTEN_ROOT set to its folder")
  endif()
  file(REAL_PATH ${emcc_path} emcc_path)
  get_filename_component(EMSCRIPTEN_ROOT ${emcc_path} DIRECTORY)
endif()
include(${EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
