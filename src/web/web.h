// The web host: the game in a browser tab, built to WebAssembly with emscripten. The C++ side
// (web_host.cpp) is the Host behind the platform services; the page (index.html, front.js,
// style.css) draws the cells, reads the keys and clicks, sounds the tones and keeps the files.
//
// Every blocking wait of the game yields to the browser through ASYNCIFY: a key read awaits a
// promise of the next key or click, a wait awaits a timer, a save awaits the write to IndexedDB.
#pragma once

// The folder of the game's files, a mount of emscripten's IDBFS that the page fills from
// IndexedDB before the game starts.
inline constexpr const char* kWebGameDirectory = "/quendarium";

// Called by the page (front.js) while the game waits, never from the game itself:
extern "C" {
// Why a board file the player offers, named `name` with these bytes, may not be added to the
// game's files: a name the board player's prompt could not take, a name already kept, or a
// board the board player would refuse. "" when it may.
const char* WebBoardRefusal(const char* name, const unsigned char* bytes, int length);
}
