// The web host and the program entry of the page. The page's link stands for the command line
// (#code=CODE, #day=YYYY-MM-DD, #daily); the game's files live in the IDBFS folder, written
// through to IndexedDB after every save. Everything the page does is in front.js: the functions
// below only hand it the cells, wait for its keys and timers, and tell it what the game says.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "modes/modes.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "shell/shell.h"
#include "web/web.h"

// ---- the page's side, in front.js (Module.web) ----

// The code page 437 glyphs as Unicode, 256 of them, once before the first screen.
EM_JS(void, WebGlyphs, (const std::uint32_t* table), { Module.web.glyphs(HEAPU32.subarray(table >> 2, (table >> 2) + 256)); });
// The cells: 2000 codes then 2000 colours, row by row; the cursor's cell and whether it shows.
EM_JS(void, WebPresent, (const std::uint8_t* cells, int column, int row, int cursor), {
  Module.web.present(HEAPU8.subarray(cells, cells + 4000), column, row, cursor);
});
// The next key (0..255) or click (0x10000 + column * 256 + row), in the order they came.
EM_ASYNC_JS(int, WebNextInput, (), { return await Module.web.nextInput(); });
// 1 when a key is waiting, after passing over the clicks before it.
EM_JS(int, WebKeyWaiting, (), { return Module.web.keyWaiting(); });
// The speaker: a tone of this pitch from now on, 0 for none.
EM_JS(void, WebTone, (int hertz), { Module.web.tone(hertz); });
EM_ASYNC_JS(void, WebSleep, (int milliseconds), { await new Promise(done => setTimeout(done, milliseconds)); });
// Writes the game's folder through to IndexedDB; returns once it is there.
EM_ASYNC_JS(void, WebSyncFiles, (), { await Module.web.syncFiles(); });
EM_JS(void, WebResultLine, (const char* line, const char* date), {
  Module.web.resultLine(UTF8ToString(line), UTF8ToString(date));
});
// The code under the board, offered as a link ("" takes the link away).
EM_JS(void, WebOfferCode, (const char* code), { Module.web.offerCode(UTF8ToString(code)); });
// The game has ended with this status: the page's farewell.
EM_JS(void, WebEnded, (int status), { Module.web.ended(status); });
// A start the link cannot make (a damaged code): the refusal on the page, and no game.
EM_JS(void, WebRefused, (const char* why), { Module.web.refused(UTF8ToString(why)); });
// Never comes back: the page has ended the game.
EM_ASYNC_JS(void, WebStayEnded, (), { await new Promise(() => {}); });

namespace {

class WebHost : public Host {
 public:
  explicit WebHost(std::string day) : day_(std::move(day)) {
    std::uint32_t glyphs[256];
    for (int code = 0; code < 256; ++code) glyphs[code] = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    WebGlyphs(glyphs);
  }

  void Present(const Screen& screen) override {
    for (int row = 1; row <= Screen::kRows; ++row)
      for (int column = 1; column <= Screen::kColumns; ++column) {
        const int at = (row - 1) * Screen::kColumns + column - 1;
        cells_[at] = screen.At(column, row).ch;
        cells_[Screen::kColumns * Screen::kRows + at] = screen.At(column, row).colour;
      }
    WebPresent(cells_, screen.column(), screen.row(), screen.cursorvisible() ? 1 : 0);
  }

  int ReadKey() override {
    for (;;) {
      const Input input = ReadInput();
      if (input.action == Action::kKey) return input.key;
    }
  }

  Input ReadInput() override {
    const int next = WebNextInput();
    if (next < 0x10000) return Input{.key = next & 0xFF};
    return Input{.action = Action::kClick, .column = (next >> 8) & 0xFF, .row = next & 0xFF};
  }

  bool KeyWaiting() override { return WebKeyWaiting() != 0; }
  void ToneOn(int hertz) override { WebTone(hertz); }
  void ToneOff() override { WebTone(0); }
  void Wait(int milliseconds) override { WebSleep(milliseconds); }
  long CalendarSeconds() override { return static_cast<long>(std::time(nullptr)); }

  [[noreturn]] void EndProcess(int status) override {
    WebTone(0);
    WebSyncFiles();
    WebEnded(status);
    for (;;) WebStayEnded();
  }

  void FilesSaved() override { WebSyncFiles(); }
  // The result of the board of the day, with the link of the day it was won on.
  void ResultLine(const std::string& line) override { WebResultLine(line.c_str(), day_.c_str()); }

  // The link goes with the code.
  void BoardCodeShown(const std::string& code) override { WebOfferCode(code.c_str()); }
  void BoardCodeGone() override { WebOfferCode(""); }

 private:
  std::uint8_t cells_[2 * Screen::kColumns * Screen::kRows] = {};
  std::string day_;  // the date of the board of the day the link asked for ("" for none)
};

// The start of the game in the page: its refusals are shown on the page, and the host is the
// page from the start, so that a first start's files are written through to its storage.
class PageStart : public HostStart {
 public:
  void Refuse(const std::string& why) override { WebRefused(why.c_str()); }
  bool Usable() override { return true; }
  // The page makes its folder at every start and fills it from the browser's storage: a folder
  // with nothing in it is the first start in this browser.
  bool FirstStart(bool) override { return DirectoryEmpty(); }
  bool Start() override { return true; }
};

std::string refusal;  // the answer of WebBoardRefusal, kept until its next call

}  // namespace

const char* WebBoardRefusal(const char* name, const unsigned char* bytes, int length) {
  refusal = AddedBoardRefusal(name, std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)));
  return refusal.c_str();
}

// The page starts the game with the arguments its link stands for (front.js makes them).
int main(int argc, char** argv) {
  // Emscripten's first umask() answers 0777, as if every new file were to have no permissions;
  // a mask of its own set first makes the saves' new files 0644, as on a terminal's disk.
  umask(022);
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  static WebHost host(line.request == Request::kPlay && !line.day.empty() ? line.day
                      : line.daily                                       ? DateText(Today())
                                                                         : std::string());
  SetHost(&host);
  // A link the page does not know comes as "--link=..." (front.js); a bad date or an empty code
  // is refused as the command line refuses it.
  if (line.request != Request::kPlay) {
    const bool unknown = argc > 1 && std::string(argv[1]).rfind("--link=", 0) == 0;
    WebRefused(unknown ? "the link asks for nothing the page plays: #code=CODE, #day=YYYY-MM-DD or #daily"
                       : line.fault.c_str());
    return 2;
  }
  PageStart start;
  return StartGame(line, kWebGameDirectory, Today(), start);
}
