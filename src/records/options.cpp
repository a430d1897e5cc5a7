// The options beside the five settings, kept in a file of their own ("vornix.opt") so that the
// settings file keeps its seven lines: one option a line, its name, '=' and its value. Lines the
// game does not know are kept as they are when it saves.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "records/records.h"

namespace {

constexpr const char* kOptionsFile = "vornix.opt";
// The one option so far: the lit lights show their colour's number.
constexpr std::string_view kLightNumbers = "light-numbers=";
// A few short lines; a hand edit may add some.
constexpr long kOptionsFileMost = 1024;

// What the options file holds: the options it names, and its other lines.
struct OptionLines {
  bool numberedlights = false;
  std::vector<std::string> others;
};

FileState ReadOptionsFile(OptionLines& options) {
  options = OptionLines{};
  TextStream file;
  if (!file.Open(kOptionsFile, "r", kOptionsFileMost)) return StateOfFault(file.Fault());
  std::string line;
  while (ReadWholeLine(file, line)) {
    if (line.starts_with(kLightNumbers))
      options.numberedlights = DecimalValue(line.c_str() + kLightNumbers.size()) != 0;
    else if (!line.empty())
      options.others.push_back(line);
  }
  if (file.Fault() != FileFault::kNone) {
    options = OptionLines{};
    return StateOfFault(file.Fault());
  }
  return FileState::kRead;
}

bool WriteOptionsFile(const OptionLines& options) {
  TextStream file;
  if (!file.Open(kOptionsFile, "w")) return false;
  file.Put(std::string(kLightNumbers) + (options.numberedlights ? "1" : "0") + "\n");
  for (const std::string& line : options.others) file.Put(line + "\n");
  return file.Close();
}

}  // namespace

FileState GetOptions(Settings& settings) {
  OptionLines options;
  const FileState state = ReadOptionsFile(options);
  settings.numberedlights = options.numberedlights;
  return state;
}

SaveOutcome SaveChangedOptions(Settings& settings, const Settings& before) {
  SaveLock lock;
  if (!lock.Held()) return SaveOutcome::kFailed;
  OptionLines ondisk;
  const FileState state = ReadOptionsFile(ondisk);
  if (settings.numberedlights == before.numberedlights) {
    // Left alone here: what another copy saved meanwhile holds, and the file is not written.
    if (state == FileState::kRead) settings.numberedlights = ondisk.numberedlights;
    return SaveOutcome::kSaved;
  }
  if (state == FileState::kUnreadable) return SaveOutcome::kUnreadable;
  OptionLines merged = ondisk;
  merged.numberedlights = settings.numberedlights;
  if (!WriteOptionsFile(merged)) return SaveOutcome::kFailed;
  settings.numberedlights = merged.numberedlights;
  return SaveOutcome::kSaved;
}
