// The terminal host: the game in the player's terminal. ncursesw reads the keys and gives the
// terminal's control strings (terminfo), each put through ncurses' tputs for its padding; the
// painter writes the cells that changed with those strings itself, which costs a fraction of what a curses refresh sends for the same change.
// Curses is told nothing of the screen after its start, so it never draws over the painter.
//
// Everything blocks without polling: a key read waits in poll() on the terminal and on the
// wake-up channel of the signal handlers, a wait sleeps to its deadline on the steady clock, and
// a resize or a return from suspension is handled while either waits.
#include <curses.h>
#include <langinfo.h>
#ifdef __linux__
#include <linux/kd.h>
#endif
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <unordered_set>
#include <vector>
#include <utility>
#include <string>

#include "terminal/audio.h"
#include "terminal/keys.h"
#include "platform/host.h"
#include "terminal/mousereports.h"
#include "terminal/paint.h"
#include "terminal/palette.h"
#include "platform/platform.h"
#include "terminal/terminal.h"
#include "terminal/terminal_restore.h"

namespace {

// ---- the terminal's control strings ----

// A capability's string as terminfo holds it, its padding ("$<5>") still in it.
std::string Cap(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

// tputs hands its bytes to a function of one character: they are collected here.
std::string* collecting = nullptr;
int Collect(int c) {
  collecting->push_back(static_cast<char>(c));
  return c;
}

// What the terminal is sent for a capability's string: ncurses does its padding (time to wait,
// pad characters, or nothing on a terminal with flow control) and drops the "$<..>" marks.
std::string Padded(const std::string& value) {
  std::string out;
  if (value.empty()) return out;
  collecting = &out;
  tputs(value.c_str(), 1, Collect);
  collecting = nullptr;
  return out;
}

// A capability ready to be sent ("" when the terminal lacks it).
std::string Out(const char* name) { return Padded(Cap(name)); }

// A parametrised string with its parameters filled in, ready to be sent ("" when the terminal
// lacks it).
std::string Fill(const std::string& cap, long first, long second = 0) {
  if (cap.empty()) return {};
  const char* filled = tiparm(cap.c_str(), first, second);
  return filled != nullptr ? Padded(filled) : "";
}

std::function<std::string(int)> OneParameter(const char* name) {
  std::string cap = Cap(name);
  return [cap](int value) { return Fill(cap, value); };
}

TerminalCodes ReadCodes() {
  TerminalCodes codes;
  std::string cup = Cap("cup");
  codes.moveto = [cup](int row, int column) { return Fill(cup, row, column); };
  codes.column = OneParameter("hpa");
  codes.row = OneParameter("vpa");
  codes.right = OneParameter("cuf");
  codes.left = OneParameter("cub");
  codes.down = OneParameter("cud");
  codes.up = OneParameter("cuu");
  codes.down1 = Out("cud1");
  codes.up1 = Out("cuu1");
  codes.right1 = Out("cuf1");
  codes.left1 = Out("cub1");
  codes.carriagereturn = Out("cr");
  codes.clear = Out("clear");
  codes.clearline = Out("el");
  codes.erasechars = OneParameter("ech");
  std::string csr = Cap("csr");
  if (!csr.empty()) codes.scrollregion = [csr](int top, int bottom) { return Fill(csr, top, bottom); };
  codes.normal = Out("sgr0");
  codes.bold = Out("bold");
  codes.blink = Out("blink");
  codes.dim = Out("dim");
  codes.reverse = Out("rev");
  codes.underline = Out("smul");
  std::string setaf = Cap("setaf"), setab = Cap("setab");
  const int colours = setaf.empty() || setab.empty() ? 0 : tigetnum("colors");
  SetColours(codes, colours, [setaf](long value) { return Fill(setaf, value); },
             [setab](long value) { return Fill(setab, value); });
  // Erased cells take the background in force (or there is only the terminal's own one).
  codes.erases = Flag("bce") || codes.background.empty();
  codes.hidecursor = Out("civis");
  // The DOS cursor is a blinking underline: Ss 3 where the terminal can set the cursor's shape.
  codes.showcursor = Out("cnorm") + Fill(Cap("Ss"), 3);
  codes.lastcell = !(Flag("am") && !Flag("xenl"));
  return codes;
}

// The strings that switch the terminal's mouse reports on and off: the terminal's own (XM, which
// asks xterm for its SGR reports), or where it has none, the one curses sends then (the reports
// of xterm's mode 1000). Empty where the terminal cannot report the mouse (no kmous).
struct MouseSwitch {
  std::string on, off;
};

MouseSwitch ReadMouseSwitch() {
  if (Cap("kmous").empty()) return {};
  std::string xm = Cap("XM");
  if (xm.empty()) xm = "\033[?1000%?%p1%{1}%=%th%el%;";
  return {Fill(xm, 1), Fill(xm, 0)};
}

// ---- the host ----

long long SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The named keys the game takes, as curses codes them.
static_assert(kNamedEnter == KEY_ENTER && kNamedBackspace == KEY_BACKSPACE);

// The mouse events curses is asked to give: every event of every button (the host keeps the
// presses of the first one). Curses goes on to read after an event it was not asked for, and
// with nothing more to read that read blocks, deaf to a resize or a return from suspension.
constexpr mmask_t kMouseEvents = ALL_MOUSE_EVENTS & ~REPORT_MOUSE_POSITION;
// How long curses waits after an Escape for the rest of a key's sequence.
constexpr int kEscapeDelayMs = 25;

class TerminalHost : public Host {
 public:
  TerminalHost(TerminalCodes codes, std::string enterbytes, const termios& gamemodes)
      : painter_(std::move(codes)), enterbytes_(std::move(enterbytes)), gamemodes_(gamemodes) {}

  void Present(const Screen& screen) override {
    shown_ = &screen;
    Service();
    if (!toosmall_) Send(painter_.Paint(screen));
  }

  int ReadKey() override { return Next(false).key; }
  Input ReadInput() override { return Next(true); }

  bool KeyWaiting() override {
    Service();
    Drain();
    PassOverClicks();
    return !inputs_.empty();
  }

  void ToneOn(int hertz) override { AudioTone(hertz, Moment()); }
  void ToneOff() override { AudioTone(0, Moment()); }

  void Wait(int milliseconds) override {
    long long deadline = Moment() + static_cast<long long>(milliseconds) * 1'000'000;
    lastdeadline_ = deadline;
    for (;;) {
      Service();
      long long left = deadline - SteadyNs();
      if (left <= 0) return;
      timespec span{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
      // The keys typed meanwhile stay in the terminal, in order, for the reads after the wait.
      pollfd watch[2] = {{WakeChannel(), POLLIN, 0}, {STDIN_FILENO, 0, 0}};
      if (ppoll(watch, 2, &span, nullptr) > 0 && (watch[1].revents & (POLLHUP | POLLERR | POLLNVAL)))
        HangUp();
    }
  }

  long CalendarSeconds() override { return static_cast<long>(std::time(nullptr)); }

  [[noreturn]] void EndProcess(int status) override {
    LeaveTerminal();
    StopAudio();
    // The game's own words for the shell, such as the result of the board of the day.
    const std::string& line = LineAfterExit();
    if (!line.empty()) std::printf("%s\n", line.c_str());
    std::exit(status);
  }

  // The disk holds a save once it is renamed into place and synced; the result line waits for
  // the end, when EndProcess writes it; the code under the board is all a terminal offers.
  void FilesSaved() override {}
  void ResultLine(const std::string&) override {}
  void BoardCodeShown(const std::string&) override {}
  void BoardCodeGone() override {}

  // Looks at the terminal's size, and shows the notice or the game as it calls for.
  void CheckSize(bool redraw) {
    // A size the terminal does not report (0, as some serial consoles say) is unknown, not
    // small: the game plays at 80x25, as the DOS console was.
    int width = Screen::kColumns, height = Screen::kRows;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
      if (size.ws_col > 0) width = size.ws_col;
      if (size.ws_row > 0) height = size.ws_row;
    }
    // One row short plays too, the last two rows folded into one.
    bool small = width < Screen::kColumns || height < Screen::kRows - 1;
    if (small) {
      if (!toosmall_ || redraw || width != width_ || height != height_)
        Send(painter_.Notice(width, height));
    } else if (toosmall_ || redraw || width != width_ || height != height_) {
      painter_.Resize(width, height);
      if (shown_ != nullptr) Send(painter_.Paint(*shown_));
    }
    toosmall_ = small;
    width_ = width;
    height_ = height;
  }

 private:
  // The moment a tone change or a wait belongs to. Right after a wait it is that wait's
  // deadline, not the time the wait came back: the notes and pauses of a cue follow each other
  // back to back, and the wake-up delays do not add up over a cue.
  long long Moment() const {
    long long now = SteadyNs();
    return now >= lastdeadline_ && now - lastdeadline_ < kBackToBackNs ? lastdeadline_ : now;
  }

  // Sends bytes to the terminal, whole, waiting while it falls behind. A terminal that has gone
  // away is not written to again.
  void Send(const std::string& bytes) {
    if (!gone_ && !WriteToTerminal(bytes.data(), bytes.size())) gone_ = true;
  }

  // Acts on what the signal handlers reported: a resize, a return from suspension.
  void Service() {
    bool resized = false, resumed = false;
    char why[64];
    ssize_t count;
    while ((count = read(WakeChannel(), why, sizeof why)) > 0) {
      for (ssize_t i = 0; i < count; ++i) {
        if (why[i] == kWakeResume) resumed = true;
        if (why[i] == kWakeResize) resized = true;
      }
    }
    if (resumed) {
      tcsetattr(STDIN_FILENO, TCSADRAIN, &gamemodes_);
      Send(enterbytes_);
      MarkTerminalTaken();
    }
    if (resized || resumed) CheckSize(true);
  }

  // Blocks for the next key, or for the next key or click when `clicks`.
  Input Next(bool clicks) {
    for (;;) {
      Service();
      if (!toosmall_) {
        Drain();
        if (!clicks) PassOverClicks();
        if (!inputs_.empty()) {
          Input input = inputs_.front();
          inputs_.pop_front();
          return input;
        }
      }
      // While the terminal is too small the keys stay where they are, for when it has grown.
      pollfd watch[2] = {{WakeChannel(), POLLIN, 0},
                         {STDIN_FILENO, static_cast<short>(toosmall_ ? 0 : POLLIN), 0}};
      if (poll(watch, 2, -1) <= 0) continue;
      if (watch[1].revents & (POLLHUP | POLLERR | POLLNVAL)) HangUp();
      if ((watch[1].revents & POLLIN) && Drain() == 0 && AtEnd()) HangUp();
    }
  }

  void PassOverClicks() {
    while (!inputs_.empty() && inputs_.front().action == Action::kClick) inputs_.pop_front();
  }

  // Reads every key and mouse report the terminal holds, without blocking, into the type-ahead;
  // under a flood that never pauses, as much as a long paste at a time, so the game goes on.
  // Returns how many came in, the dropped ones included.
  int Drain() {
    int count = 0;
    std::vector<Typed> keys;
    for (;;) {
      if (count == kDrainMost) {
        // The rest stays in the terminal for the next read; a report begun stays held.
        Queue(keys);
        return count;
      }
      wint_t value;
      const int kind = get_wch(&value);
      if (kind == ERR) {
        // A report cut in two by the way to the terminal: its rest follows within the escape
        // delay. Otherwise what is held was typed.
        if (filter_.Midway() && Pending(kEscapeDelayMs)) continue;
        filter_.Flush(keys);
        Queue(keys);
        return count;
      }
      ++count;
      if (kind == KEY_CODE_YES && value == KEY_MOUSE) {
        filter_.Flush(keys);
        Queue(keys);
        TakeMouse();
        continue;
      }
      filter_.Take(Typed{static_cast<char32_t>(value), kind == KEY_CODE_YES}, keys);
      Queue(keys);
    }
  }

  // The keys among `keys` that the game gets go into the type-ahead; `keys` is emptied.
  void Queue(std::vector<Typed>& keys) {
    for (Typed typed : keys) {
      int key = GameKey(typed);
      if (key >= 0) Keep(Input{.key = key});
    }
    keys.clear();
  }

  // Into the type-ahead, which is bounded as a keyboard's buffer is: when it is full the oldest
  // key or click waiting is dropped. A flood of keys or a long paste costs no memory, and the key
  // the player strikes after it (z to leave) is kept and acts after the few dozen before it.
  void Keep(const Input& input) {
    if (inputs_.size() == kTypeAheadMost) inputs_.pop_front();
    inputs_.push_back(input);
  }

  // The mouse report curses has taken apart: each press of the first button is a click on the
  // cell of the model it stands on; every other event of the mouse is dropped. A press and its
  // release read at once come as one click event, and two or three of them as a double or
  // triple click: each press counts.
  void TakeMouse() {
    MEVENT event{};
    if (getmouse(&event) != OK) return;
    int presses = 0;
    if (event.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) presses = 1;
    if (event.bstate & BUTTON1_DOUBLE_CLICKED) presses = 2;
    if (event.bstate & BUTTON1_TRIPLE_CLICKED) presses = 3;
    static const Screen kBlank;
    const auto [column, row] = painter_.ModelCell(shown_ != nullptr ? *shown_ : kBlank, event.y, event.x);
    for (int i = 0; i < presses; ++i)
      Keep(Input{.action = Action::kClick, .column = column, .row = row});
  }

  // True when the terminal has input within `milliseconds`.
  static bool Pending(int milliseconds) {
    pollfd watch{STDIN_FILENO, POLLIN, 0};
    return poll(&watch, 1, milliseconds) > 0 && (watch.revents & POLLIN);
  }

  // The terminal says there is input but holds none: it has hung up.
  static bool AtEnd() {
    pollfd watch{STDIN_FILENO, POLLIN, 0};
    int waiting = 0;
    return poll(&watch, 1, 0) > 0 && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
  }

  // The terminal went away: the game ends as if told so by SIGHUP.
  [[noreturn]] static void HangUp() {
    LeaveTerminal();
    std::signal(SIGHUP, SIG_DFL);
    std::raise(SIGHUP);
    std::_Exit(128 + SIGHUP);
  }

  CellPainter painter_;
  std::string enterbytes_;
  termios gamemodes_;
  const Screen* shown_ = nullptr;  // the model last presented
  std::deque<Input> inputs_;       // the type-ahead: keys and clicks
  ReportFilter filter_;            // takes out the mouse reports curses did not
  bool toosmall_ = false;
  bool gone_ = false;
  int width_ = 0, height_ = 0;
  long long lastdeadline_ = 0;  // of the last wait
  static constexpr long long kBackToBackNs = 2'000'000;
  static constexpr size_t kTypeAheadMost = 32;  // keys and clicks waiting to be read
  static constexpr int kDrainMost = 65536;      // characters read at one time
};

// Glyphs need a UTF-8 locale for curses to decode typed characters. Returns whether the
// player's own locale is UTF-8, that is whether the terminal is sent UTF-8.
bool ChooseLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return true;
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return false;
}

// A terminal that is not sent UTF-8 draws with its line-drawing set what its own acsc maps, and a
// plain stand-in for the rest: curses flags some names (the block '0') as line drawing even where
// the terminal has no such character, which would then show the name itself.
void NoUtf8(TerminalCodes& codes) {
  const std::string acsc = Cap("acsc");
  DrawWithoutUtf8(codes, Out("smacs"), Out("rmacs"),
                  [&acsc](char name) { return AcscLineDrawing(acsc, name); });
  // Some terminals need the line-drawing set enabled first (enacs): with every full repaint,
  // so that it holds after a suspension too.
  if (!codes.enteralternate.empty()) codes.clear = Out("enacs") + codes.clear;
}

// The characters the font of a Linux console shows, asked of the console itself: its font may
// lack glyphs the game draws (Debian's console fonts have no half blocks), which the console would
// show as a box or a question mark. Empty where the terminal is no Linux console: any other
// terminal's font is its own affair.
std::unordered_set<char32_t> ConsoleFontCharacters() {
  std::unordered_set<char32_t> shown;
#ifdef GIO_UNIMAP
  std::vector<unipair> pairs(1024);
  for (int tries = 0; tries < 3; ++tries) {
    unimapdesc map{static_cast<unsigned short>(pairs.size()), pairs.data()};
    if (ioctl(STDOUT_FILENO, GIO_UNIMAP, &map) == 0) {
      for (unsigned k = 0; k < map.entry_ct && k < pairs.size(); ++k) shown.insert(pairs[k].unicode);
      break;
    }
    // Too small a table is told the count it needs.
    if (errno != ENOMEM || map.entry_ct <= pairs.size()) break;
    pairs.resize(map.entry_ct);
  }
#endif
  // A font that claims no letters has no table worth the name: the console then shows its glyphs
  // by their codes, and nothing is known.
  if (shown.count(U'A') == 0) shown.clear();
  return shown;
}

// On a Linux console, the glyphs its font lacks are drawn as their plain stand-ins.
void KeepToConsoleFont(TerminalCodes& codes) {
  const std::unordered_set<char32_t> shown = ConsoleFontCharacters();
  if (shown.empty()) return;
  DrawWithFont(codes, [&shown](char32_t ch) { return ch < 0x7F || shown.count(ch) != 0; });
}

// One line on stderr; the terminal type it may repeat is shown escaped.
std::nullptr_t Refuse(const std::string& why) {
  std::fprintf(stderr, "quendarium: %s\n", Escaped(why).c_str());
  return nullptr;
}

// Why the player's terminal cannot be used, or "" when it can; its description is then loaded
// as curses' cur_term. `utf8` says whether the player's locale is UTF-8.
std::string ReadDescription(bool& utf8) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return "standard input and output must be a terminal";
  utf8 = ChooseLocale();
  // The game takes its size from the terminal (CheckSize), never from LINES and COLUMNS, and
  // curses draws nothing: its screens keep terminfo's size, however large those two claim it is.
  use_env(FALSE);
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set";
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return std::string("unknown terminal type \"") + term + "\"";
  if (Cap("cup").empty() || Cap("clear").empty()) {
    del_curterm(cur_term);
    return std::string("the terminal \"") + term + "\" cannot place the cursor";
  }
  return {};
}

}  // namespace

bool TerminalUsable() {
  bool utf8 = true;
  const std::string fault = ReadDescription(utf8);
  if (!fault.empty()) {
    Refuse(fault);
    return false;
  }
  del_curterm(cur_term);
  return true;
}

std::unique_ptr<Host> StartTerminal(const TerminalOptions& options) {
  // Read the terminal's description first: nothing is sent to a terminal the game cannot use.
  bool utf8 = true;
  const std::string fault = ReadDescription(utf8);
  if (!fault.empty()) return Refuse(fault);
  const char* term = std::getenv("TERM");
  TerminalCodes codes = ReadCodes();
  // The mouse is asked to report only where the terminal can, and never against the player's
  // wish; it is switched off again with everything else the game changed.
  const MouseSwitch mouse = options.mouse ? ReadMouseSwitch() : MouseSwitch{};
  std::string enterbytes = Out("smcup") + Out("smkx") + mouse.on;
  // CAN first: it ends any control sequence a signal may have cut short.
  std::string leavebytes = std::string("\x18") + mouse.off + Out("sgr0") + Out("rmacs") +
                           Out("cnorm") + Out("Se") + Out("rmkx") + Out("rmcup");
  del_curterm(cur_term);

  termios playermodes{};
  if (tcgetattr(STDIN_FILENO, &playermodes) != 0)
    return Refuse("the terminal's modes cannot be read");
  PrepareRestore(playermodes, leavebytes);
  InstallRestoreHandlers();  // first, so that curses leaves these signals to the game
  if (newterm(term, stdout, stdin) == nullptr)
    return Refuse(std::string("unknown terminal type \"") + term + "\"");
  MarkTerminalTaken();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  define_key("\033OM", KEY_ENTER);  // keypad Enter under tmux and screen
  if (!mouse.on.empty() && mousemask(kMouseEvents, nullptr) != 0) {
    mouseinterval(0);  // a press is given at once, not held back to see whether a click follows
  } else {
    // No mouse: a report that comes all the same is not taken for the mouse's key by curses
    // (which would leave the rest of it as keys), but taken out whole by the report filter.
    keyok(KEY_MOUSE, FALSE);
  }
  // Raw, but Ctrl-C still interrupts (and Ctrl-\ quits, Ctrl-Z suspends), with the terminal
  // restored by the handlers; Ctrl-S and Ctrl-Q are plain keys and never freeze the screen.
  termios gamemodes{};
  tcgetattr(STDIN_FILENO, &gamemodes);
  gamemodes.c_lflag |= ISIG;
  gamemodes.c_iflag &= ~(IXON | IXOFF | ISTRIP);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &gamemodes);
  // A line feed the terminal's driver sends as a carriage return and a line feed does not keep
  // the column: the painter does not move down by it then.
  if (codes.down1.find('\n') != std::string::npos && (gamemodes.c_oflag & OPOST) != 0 &&
      (gamemodes.c_oflag & ONLCR) != 0)
    codes.down1.clear();
  def_prog_mode();
  // The one refresh curses makes: it enters the alternate screen and the keypad mode. From here
  // on stdscr stays untouched, so the key reads never refresh it over the painter's cells.
  refresh();

  if (!utf8) NoUtf8(codes);  // after curses' start: its line-drawing set is known from then on
  else KeepToConsoleFont(codes);
  auto host = std::make_unique<TerminalHost>(std::move(codes), enterbytes, gamemodes);
  host->CheckSize(false);
  SetHost(host.get());
  SetSpeakerMuted(options.mute);
  if (!options.mute) StartAudio();
  return host;
}
