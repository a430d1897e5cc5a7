// The scripted host of the tests.
#include "support/scripted_host.h"

// Keys queued here are not marked as ahead, so KeyWaiting does not report them.
void ScriptedHost::Type(std::string_view keys) {
  for (char c : keys) TypeKey(static_cast<unsigned char>(c));
}

void ScriptedHost::TypeKey(int code) { keys_.push_back({{.key = code & 0xFF}, false}); }

void ScriptedHost::TypeAhead(std::string_view keys) {
  for (char c : keys) keys_.push_back({{.key = static_cast<unsigned char>(c)}, true});
}

void ScriptedHost::Click(int column, int row) {
  keys_.push_back({{.action = Action::kClick, .column = column, .row = row}, false});
}

// Clicks ahead of the next key are dropped before the check for an empty script, so a script of
// clicks alone counts as run out.
int ScriptedHost::ReadKey() {
  while (!keys_.empty() && keys_.front().input.action == Action::kClick) keys_.pop_front();
  if (keys_.empty() && onkeysrunout) onkeysrunout();
  if (keys_.empty()) throw ScriptExhausted{};
  int code = keys_.front().input.key;
  keys_.pop_front();
  return code;
}

// The hook runs here first so that a click it scripts comes back as a click.
Input ScriptedHost::ReadInput() {
  if (keys_.empty() && onkeysrunout) onkeysrunout();
  if (!keys_.empty() && keys_.front().input.action == Action::kClick) {
    Input click = keys_.front().input;
    keys_.pop_front();
    return click;
  }
  return Input{.key = ReadKey()};
}

bool ScriptedHost::KeyWaiting() { return !keys_.empty() && keys_.front().ahead; }

// Waits of 50 and 30 at an unchanged 440 hertz leave one step, {440, 80}; silence merges the same
// way, as 0 hertz.
void ScriptedHost::Wait(int milliseconds) {
  now += milliseconds;
  if (!tones_.empty() && tones_.back().hertz == hertz_)
    tones_.back().milliseconds += milliseconds;
  else
    tones_.push_back({hertz_, milliseconds});
}
