// The scripted world of a test.
#include "game_test.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "modes/modes.h"
#include "records/records.h"
#include "console/console.h"
#include "shell/shell.h"

void GameTest::SetUp() {
  previous_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  directory = std::filesystem::temp_directory_path() / ("quendarium-test-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  std::filesystem::current_path(directory);
  SetHost(&host);
  // No course unless a test gives one: the listing is the player's boards alone.
  SetCourseFolder("");
  SetSpeakerMuted(false);
  TextColour(7);
  ClearScreen();
  SetCursorVisible(false);
}

void GameTest::TearDown() {
  SetHost(nullptr);
  std::filesystem::current_path(previous_);
  // A failed test leaves its files to be looked at; otherwise nothing of the run stays behind,
  // not even the folder of this test process once its last test is gone.
  if (HasFailure()) return;
  std::filesystem::remove_all(directory);
  std::error_code notempty;
  std::filesystem::remove(directory.parent_path(), notempty);
}

std::string GameTest::Row(int row) const {
  std::string text = TheScreen().RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string GameTest::Text(int column, int row, int length) const {
  std::string codes = TheScreen().RowCodes(row).substr(column - 1, length);
  std::string text;
  for (char c : codes) AppendUtf8(text, Cp437ToUnicode(static_cast<unsigned char>(c)));
  return text;
}

std::string GameTest::ScreenText() const {
  std::string text;
  for (int row = 1; row <= Screen::kRows; ++row) text += Row(row) + "\n";
  return text;
}

std::string GameTest::FileBytes(const std::string& name) const {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void GameTest::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool GameTest::FileExists(const std::string& name) const { return std::filesystem::exists(name); }

int RunInChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int RunAsOrdinaryUser(const std::function<int()>& body) {
  return RunInChild([&body] {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      return 99;
    return body();
  });
}

int GameTest::OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

std::string GameTest::ScreenOfOrdinaryUser(const std::string& keys, const std::function<void()>& routine) {
  std::filesystem::permissions(directory, std::filesystem::perms::all);
  int result[2];
  if (::pipe(result) != 0) return "";
  const int status = RunAsOrdinaryUser([&] {
    ::close(result[0]);
    host.Type(keys);
    try {
      routine();
    } catch (const ScriptExhausted&) {
    }
    const std::string screen = ScreenText();
    return ::write(result[1], screen.data(), screen.size()) == static_cast<ssize_t>(screen.size()) ? 0 : 1;
  });
  ::close(result[1]);
  std::string screen;
  char buffer[4096];
  for (ssize_t n; (n = ::read(result[0], buffer, sizeof buffer)) > 0;) screen.append(buffer, static_cast<size_t>(n));
  ::close(result[0]);
  return status == 0 ? screen : "";
}
