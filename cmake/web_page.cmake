# The game as one page, dice-guess-<version>-web.html: web/page.html with
# the game's JavaScript and WebAssembly inlined (SINGLE_FILE), so that it
# plays opened from disk, offline, or from any static host.
#
# - ASYNCIFY lets the game wait for the player's line as a blocking read
#   would, in the page's own thread (a worker could block only on shared
#   memory, which a page opened from disk cannot have). It instruments the
#   functions that may lead to the read that waits (an EM_ASYNC_JS
#   function, which it knows of itself), indirect calls counted among them.
# - MODULARIZE: each game is a new instance (createDiceGuess), with memory,
#   static state and seed of its own; INVOKE_RUN=0 lets the page start main
#   through ccall's promise, which settles once the game has ended.
# - No file system, no environment but the web: less to load. Memory: the
#   console's static buffers (128 KiB) and a small stack fit in 1 MiB.
# - MINIFY_HTML=0: Debian's Emscripten 3.1.6 cannot run htmlmin (it hands
#   it its options as one list), and the page's own text is small.
set_target_properties(dice-guess PROPERTIES OUTPUT_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-web SUFFIX .html)
set(page_source ${CMAKE_CURRENT_SOURCE_DIR}/web/page.html)
target_link_options(dice-guess PRIVATE
  -sASYNCIFY
  -sMODULARIZE -sEXPORT_NAME=createDiceGuess -sINVOKE_RUN=0
  -sEXPORTED_FUNCTIONS=[_main] -sEXPORTED_RUNTIME_METHODS=[ccall]
  -sSINGLE_FILE -sENVIRONMENT=web -sFILESYSTEM=0 -sMINIFY_HTML=0
  -sINITIAL_MEMORY=1MB -sTOTAL_STACK=64KB
  --shell-file ${page_source})
set_property(TARGET dice-guess APPEND PROPERTY LINK_DEPENDS ${page_source})
# Debian's Emscripten runs its JavaScript tools under Node.js with Debian's
# acorn, which a Node.js that is not Debian's finds only through NODE_PATH:
# the link is given it, first, whoever builds.
if(EXISTS /usr/share/nodejs/acorn)
  set_target_properties(dice-guess PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")
endif()
