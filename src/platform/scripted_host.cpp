// The scripted host of the tests.
#include "platform/scripted_host.h"

void ScriptedHost::Type(std::string_view keys) {
  for (char c : keys) keys_.push_back({static_cast<unsigned char>(c), false});
}

void ScriptedHost::TypeKey(int code) { keys_.push_back({code & 0xFF, false}); }

void ScriptedHost::TypeAhead(std::string_view keys) {
  for (char c : keys) keys_.push_back({static_cast<unsigned char>(c), true});
}

int ScriptedHost::ReadKey() {
  if (keys_.empty() && onkeysrunout) onkeysrunout();
  if (keys_.empty()) throw ScriptExhausted{};
  int code = keys_.front().code;
  keys_.pop_front();
  return code;
}

bool ScriptedHost::KeyWaiting() { return !keys_.empty() && keys_.front().ahead; }

void ScriptedHost::Wait(int milliseconds) {
  now += milliseconds;
  if (!tones_.empty() && tones_.back().hertz == hertz_)
    tones_.back().milliseconds += milliseconds;
  else
    tones_.push_back({hertz_, milliseconds});
}
