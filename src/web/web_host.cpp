// The web host and the program entry of the page. The page's link stands for the command line
// (#code=CODE, #day=YYYY-MM-DD, #daily); the game's files live in the IDBFS folder, written
// through to IndexedDB after every save. Everything the page does is in front.js: the functions
// below only hand it the cells, wait for its keys and timers, and tell it what the game says.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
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
    // The link goes with the code: once the screen no longer shows it, neither does the page.
    if (!offered_.empty() && !Shows(screen, offered_)) {
      offered_.clear();
      WebOfferCode("");
    }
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

  void BoardCodeShown(const std::string& code) override {
    offered_ = code;
    WebOfferCode(code.c_str());
  }

 private:
  // Whether the screen still shows "Code: " and the start of `code` at the start of row 20 or 21.
  static bool Shows(const Screen& screen, const std::string& code) {
    const std::string label = "Code: " + code.substr(0, Screen::kColumns - 6);
    for (int row = 20; row <= 21; ++row)
      if (screen.RowCodes(row).compare(0, label.size(), label) == 0) return true;
    return false;
  }

  std::uint8_t cells_[2 * Screen::kColumns * Screen::kRows] = {};
  std::string day_;      // the date of the board of the day the link asked for ("" for none)
  std::string offered_;  // the code offered as a link ("" for none)
};

// Today by the browser's local clock.
Date Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string refusal;  // the answer of WebBoardRefusal, kept until its next call

}  // namespace

const char* WebBoardRefusal(const char* name, const unsigned char* bytes, int length) {
  const std::string file = name;
  const std::string data(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  if (!IsTypableBoardName(file))
    refusal = file + " cannot be added: a board's name is one to eight letters, digits or ! and .brd";
  else if (struct stat info {}; MatchNameIgnoringCase(file) != file || stat(file.c_str(), &info) == 0)
    refusal = file + " cannot be added: a board of that name is kept already";
  else if (const char* fault = BoardBytesFault(data))
    refusal = file + " cannot be played: " + fault;
  else
    refusal.clear();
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
  std::string why;
  // A link the page does not know comes as "--link=..." (front.js); a bad date or an empty code
  // is refused as the command line refuses it.
  if (line.request != Request::kPlay) {
    const bool unknown = argc > 1 && std::string(argv[1]).rfind("--link=", 0) == 0;
    WebRefused(unknown ? "the link asks for nothing the page plays: #code=CODE, #day=YYYY-MM-DD or #daily"
                       : line.fault.c_str());
    return 2;
  }
  if (!line.code.empty() && !ReadPlayableBoardCode(line.code)) {
    WebRefused(kDamagedCode);
    return 2;
  }
  FirstBoard first;
  if (!EnterDirectory(kWebGameDirectory, why)) {
    WebRefused(why.c_str());
    return 2;
  }
  // The page makes the folder at every start and fills it from the browser's storage: a folder
  // with nothing in it is the first start in this browser, which puts the sample boards in.
  std::error_code error;
  if (std::filesystem::is_empty(".", error) && !error) PutSampleBoards();
  if (!KeepAskedBoard(line, Today(), first, why)) {
    WebRefused(why.c_str());
    return 2;
  }
  static Game game;
  GameMain(game, first);
}
