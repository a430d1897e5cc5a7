// The console, keyboard and speaker services the game calls: writes go to the cell model, and
// the host shows the model before anything that blocks, so every text is on screen before the game waits.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "platform/platform.h"

namespace {

Screen screen;
Host* host = nullptr;
bool muted = false;  // --mute: tones are not sounded

Host& TheHost() {
  if (host == nullptr) {
    std::fputs("quendarium: no host to run on\n", stderr);
    std::abort();
  }
  return *host;
}

std::string Format(const char* format, va_list args) {
  char small[256];
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof small) return std::string(small, length);
  std::string big(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, args);
  big.resize(static_cast<size_t>(length));
  return big;
}

}  // namespace

Screen& TheScreen() { return screen; }
void SetHost(Host* newhost) { host = newhost; }
Host* CurrentHost() { return host; }

void ClearScreen() { screen.Clear(); }
void GotoXY(int column, int row) { screen.MoveTo(column, row); }
void TextColour(int colour) { screen.SetColour(colour & 0xFF); }

void CPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  screen.ConsoleWrite(Format(format, args));
  va_end(args);
}

void Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  screen.StandardWrite(Format(format, args));
  va_end(args);
}

void SetCursorVisible(bool visible) { screen.SetCursorVisible(visible); }

int ReadKey() {
  Host& h = TheHost();
  h.Present(screen);
  return h.ReadKey() & 0xFF;
}

bool KeyWaiting() { return TheHost().KeyWaiting(); }

Input ReadInput() {
  Host& h = TheHost();
  h.Present(screen);
  Input input = h.ReadInput();
  input.key &= 0xFF;
  return input;
}

void ToneOn(int hertz) {
  Host& h = TheHost();
  h.Present(screen);
  if (!muted) h.ToneOn(hertz);
}

void SetSpeakerMuted(bool mute) { muted = mute; }

void ToneOff() { TheHost().ToneOff(); }

void Wait(int milliseconds) {
  Host& h = TheHost();
  h.Present(screen);
  if (milliseconds > 0) h.Wait(milliseconds);
}

namespace {
std::string afterexit;
bool codeoffered = false;  // a board's code is offered to the host and still shows
}  // namespace

void SayAfterExit(const std::string& line) {
  afterexit = line;
  if (host != nullptr) host->ResultLine(line);
}
const std::string& LineAfterExit() { return afterexit; }

void OfferBoardCode(const std::string& code) {
  codeoffered = true;
  if (host != nullptr) host->BoardCodeShown(code);
}

void WithdrawBoardCode() {
  if (!codeoffered) return;
  codeoffered = false;
  if (host != nullptr) host->BoardCodeGone();
}

void EndProcess(int status) {
  Host& h = TheHost();
  h.Present(screen);
  h.EndProcess(status);
  std::abort();  // a host's EndProcess never comes back
}
