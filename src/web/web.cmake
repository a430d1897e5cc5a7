# The page: the game built to WebAssembly by emscripten (the web preset), with the web host of
# src/web/ in place of the terminal host, and the page's own files beside it. The static folder
# it makes, QUENDARIUM_WEB_DIR, is all a web server needs: index.html (with the front end and the
# style in it), quendarium.js and quendarium.wasm, the glyphs of the font, each also gzipped
# beside it, and for a phone's home screen the icons, the manifest and the service worker that
# keeps the folder for offline play.
set(QUENDARIUM_WEB_DIR ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "The static folder of the page")
set(web_source ${PROJECT_SOURCE_DIR}/src/web)

target_compile_definitions(quendarium_core PUBLIC QUENDARIUM_VERSION="${PROJECT_VERSION}")
# The rules text and the course are part of the program's files, in a folder of their own.
target_compile_definitions(quendarium_core PRIVATE QUENDARIUM_DATADIR="/quendarium-rules")

add_executable(quendarium_web ${web_source}/web_host.cpp)
target_link_libraries(quendarium_web PRIVATE quendarium_core)
# Built for size: a key's changed cells are drawn well within their time at -Oz, and the page is
# a fifth lighter than at -O3 (the link's own optimisation, ASYNCIFY's among it, too).
target_compile_options(quendarium_core PRIVATE -Oz)
target_compile_options(quendarium_web PRIVATE -Oz)
set_target_properties(quendarium_web PROPERTIES OUTPUT_NAME quendarium RUNTIME_OUTPUT_DIRECTORY ${QUENDARIUM_WEB_DIR})
target_link_options(quendarium_web PRIVATE
  -Oz
  -sENVIRONMENT=web
  # The game's JavaScript compiled as it is read (eager.js says why), not function by function.
  "SHELL:--extern-pre-js ${web_source}/eager.js"
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  # A wait for a key, a timer or a save unwinds the stack of whatever called it. A function that
  # calls through a pointer might be one such, so all of those (and all their callers) are made
  # ready to unwind, at a third of the code's weight: not these, which never wait, and whose
  # callers are then free of it too: the allocation, printf's formatting, the type checks of
  # exceptions and casts, the messages of error codes, and the solver (the engine knows no host).
  "-sASYNCIFY_REMOVE=[\"operator new*\",\"std::__2::__libcpp_allocate*\",\"printf_core\",\"vsnprintf\",\"vfprintf\",\"pop_arg\",\"__fwritex\",\"fmt_fp\",\"__cxxabiv1::*\",\"std::__2::error_code::message*\",\"std::__2::error_category::*\",\"FewestPresses*\"]"
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  # The game asks for little memory, and seldom: the small allocator is enough, and lighter.
  -sMALLOC=emmalloc
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_WebBoardRefusal"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,addRunDependency,removeRunDependency"
  --embed-file ${PROJECT_SOURCE_DIR}/data/rules.txt@/quendarium-rules/rules.txt
  "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/data/course@/quendarium-rules/course")
file(GLOB web_course_boards CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/course/*.brd)
set_property(TARGET quendarium_web APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/data/rules.txt ${web_course_boards}
  ${web_source}/eager.js)

# The glyphs of code page 437 from the misc-fixed 9x15 font (public domain, Debian's xfonts-base).
set(QUENDARIUM_WEB_FONT /usr/share/fonts/X11/misc/9x15.pcf.gz CACHE FILEPATH "The PCF font of the page's glyphs")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${QUENDARIUM_WEB_DIR}/glyphs.bin
  COMMAND Python3::Interpreter ${web_source}/make_glyphs.py ${QUENDARIUM_WEB_FONT}
    ${PROJECT_SOURCE_DIR}/src/platform/screen.cpp ${QUENDARIUM_WEB_DIR}/glyphs.bin
  DEPENDS ${web_source}/make_glyphs.py ${QUENDARIUM_WEB_FONT} ${PROJECT_SOURCE_DIR}/src/platform/screen.cpp
  COMMENT "The page's glyphs from ${QUENDARIUM_WEB_FONT}")
# index.html is sent with the page's own scripts and its style in it (make_page.py).
set(page_parts access.js front.js offline.js style.css eager.js)
list(TRANSFORM page_parts PREPEND ${web_source}/ OUTPUT_VARIABLE page_part_files)
add_custom_command(OUTPUT ${QUENDARIUM_WEB_DIR}/index.html
  COMMAND Python3::Interpreter ${web_source}/make_page.py ${web_source}/index.html ${QUENDARIUM_WEB_DIR}/index.html
  DEPENDS ${web_source}/make_page.py ${web_source}/index.html ${page_part_files})
set(page_outputs ${QUENDARIUM_WEB_DIR}/index.html)
set(page_files sw.js quendarium.webmanifest)
foreach(file ${page_files})
  add_custom_command(OUTPUT ${QUENDARIUM_WEB_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/${file} ${QUENDARIUM_WEB_DIR}/${file}
    DEPENDS ${web_source}/${file})
  list(APPEND page_outputs ${QUENDARIUM_WEB_DIR}/${file})
endforeach()
# The game's own icon, as the page's and at the sizes a phone's home screen asks for.
foreach(file quendarium.svg quendarium.png)
  add_custom_command(OUTPUT ${QUENDARIUM_WEB_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/icons/${file} ${QUENDARIUM_WEB_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/icons/${file})
  list(APPEND page_outputs ${QUENDARIUM_WEB_DIR}/${file})
endforeach()
add_custom_command(OUTPUT ${QUENDARIUM_WEB_DIR}/quendarium-192.png ${QUENDARIUM_WEB_DIR}/quendarium-512.png
  COMMAND Python3::Interpreter ${web_source}/make_icons.py ${PROJECT_SOURCE_DIR}/data/icons/quendarium.svg
    192 ${QUENDARIUM_WEB_DIR}/quendarium-192.png 512 ${QUENDARIUM_WEB_DIR}/quendarium-512.png
  DEPENDS ${web_source}/make_icons.py ${PROJECT_SOURCE_DIR}/data/icons/quendarium.svg
  COMMENT "The page's icons for a phone's home screen")
list(APPEND page_outputs ${QUENDARIUM_WEB_DIR}/quendarium-192.png ${QUENDARIUM_WEB_DIR}/quendarium-512.png)
add_custom_target(quendarium_page ALL DEPENDS ${page_outputs} ${QUENDARIUM_WEB_DIR}/glyphs.bin)
add_dependencies(quendarium_web quendarium_page)

# Each file also as it is sent compressed (FILE.gz): a server that sends these with
# Content-Encoding: gzip (scripts/web.sh's does) sends a third of the bytes.
set(compressed)
foreach(file index.html ${page_files} glyphs.bin quendarium.js quendarium.wasm)
  # The game's own two files come from its link, which the build knows by the target alone (the
  # .wasm is no file of a rule of its own): depending on the target waits for the link.
  set(made_by ${QUENDARIUM_WEB_DIR}/${file})
  if(file MATCHES "^quendarium[.](js|wasm)$")
    set(made_by quendarium_web)
  endif()
  add_custom_command(OUTPUT ${QUENDARIUM_WEB_DIR}/${file}.gz
    COMMAND Python3::Interpreter ${web_source}/compress.py ${QUENDARIUM_WEB_DIR}/${file} ${QUENDARIUM_WEB_DIR}/${file}.gz
    DEPENDS ${web_source}/compress.py ${made_by})
  list(APPEND compressed ${QUENDARIUM_WEB_DIR}/${file}.gz)
endforeach()
add_custom_target(quendarium_compressed ALL DEPENDS ${compressed})
