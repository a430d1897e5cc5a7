// The host behind the platform services: what differs between the terminal a player sits at
// (src/terminal/), the page in a browser (src/web/) and the scripted host of the tests. Everything
// else (the cell model, the file streams, the random generator) is shared by all three.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/screen.h"

class Host {
 public:
  virtual ~Host() = default;
  // Shows the cell model to the player. Called before every blocking wait; returns at once.
  virtual void Present(const Screen& screen) = 0;
  // Blocks for the next key code 0..255, in the order struck; clicks before it are passed over.
  virtual int ReadKey() = 0;
  // Blocks for the next key or click, in the order they came. A host without a mouse gives the
  // keys of ReadKey.
  virtual Input ReadInput() { return Input{.key = ReadKey()}; }
  // Returns at once: true while a key is waiting; clicks before it are passed over.
  virtual bool KeyWaiting() = 0;
  virtual void ToneOn(int hertz) = 0;
  virtual void ToneOff() = 0;
  // Blocks for the given milliseconds, measured to an absolute deadline.
  virtual void Wait(int milliseconds) = 0;
  virtual long CalendarSeconds() = 0;
  [[noreturn]] virtual void EndProcess(int status) = 0;
  // A save has put new bytes in a file of the game directory: a new version renamed into place,
  // or a file updated in place and closed. Blocks until the bytes are kept as safely as the host
  // keeps files (a terminal's disk has them already; a page writes them through to its storage).
  virtual void FilesSaved() = 0;
  // The line SayAfterExit was given, at once: a host that ends by writing it on the shell (from
  // LineAfterExit) needs nothing here; one that shows it beside the screen shows it now.
  virtual void ResultLine(const std::string& line) = 0;
  // The board on screen has this code, as the game shows it under the board: a host may offer
  // the board in a form of its own beside the screen (a link) until BoardCodeGone.
  virtual void BoardCodeShown(const std::string& code) = 0;
  // The code of BoardCodeShown no longer shows: what the host offered for it goes as well.
  virtual void BoardCodeGone() = 0;
};

// The cell model that the console services write to.
Screen& TheScreen();
// Installs the host that the services use from now on (nullptr: none).
void SetHost(Host* host);
Host* CurrentHost();
