// The scripted host of the tests: keys and clicks from a script, a virtual clock that every wait advances at
// once, tones recorded as (hertz, milliseconds) steps, a fixed calendar time, and the end of the
// process reported by an exception instead of ending the test program.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

struct ToneStep {
  int hertz;  // 0: silence
  long milliseconds;
  bool operator==(const ToneStep&) const = default;
};

// Thrown by EndProcess: the game asked to end with this status.
struct ProcessEnded {
  int status;
};
// Thrown by ReadKey when the script has no key left: the game waited for a key nobody types.
struct ScriptExhausted {};

class ScriptedHost : public Host {
 public:
  // Each byte is one key, struck when the game next waits for a key.
  void Type(std::string_view keys);
  void TypeKey(int code);
  // Keys struck while the game was busy: they wait in the type-ahead at once.
  void TypeAhead(std::string_view keys);
  // A click of the mouse on the cell (column, row), made when the game next waits, among the
  // keys in the order scripted.
  void Click(int column, int row);

  void Present(const Screen&) override { ++presents; }
  int ReadKey() override;
  // A scripted click comes first when it is next; otherwise the key of ReadKey (which a test's
  // own host may answer).
  Input ReadInput() override;
  bool KeyWaiting() override;
  void ToneOn(int hertz) override { hertz_ = hertz; }
  void ToneOff() override { hertz_ = 0; }
  void Wait(int milliseconds) override;
  long CalendarSeconds() override { return calendar; }
  [[noreturn]] void EndProcess(int status) override { throw ProcessEnded{status}; }
  void FilesSaved() override { ++saves; }
  void ResultLine(const std::string& line) override { resultline = line; }
  void BoardCodeShown(const std::string& code) override {
    offeredcode = code;
    codeshown = true;
  }
  void BoardCodeGone() override { codeshown = false; }

  // Every wait since the last ClearTones, as steps of one pitch (consecutive equal pitches merged).
  const std::vector<ToneStep>& tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  bool sounding() const { return hertz_ != 0; }
  // The keys and clicks not read yet.
  size_t keysleft() const { return keys_.size(); }

  long now = 0;              // virtual milliseconds since start
  long calendar = 1000000;   // the calendar seconds the game sees
  long presents = 0;         // how often the screen was shown
  long saves = 0;            // how often a save put new bytes in place
  std::string resultline;    // the last line the game had for the player's shell
  std::string offeredcode;   // the code of the last board whose code the game showed
  bool codeshown = false;    // whether that code still shows
  // Called when the game waits for a key and the script has none left; it may type more (a test
  // that holds a game at a prompt while another copy runs). Without it, or when it types nothing,
  // ReadKey throws ScriptExhausted.
  std::function<void()> onkeysrunout;

 private:
  struct Key {
    Input input;
    bool ahead;
  };
  std::deque<Key> keys_;
  std::vector<ToneStep> tones_;
  int hertz_ = 0;
};
