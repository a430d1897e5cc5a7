// The text streams under every file of the game. The first byte picks the trial, the next
// sixteen steer it, the rest is the file or the text:
//   reading  the file is read by a mix of bounded line reads, single characters and seeks, each
//            checked against a model of the format (CR LF is one line feed, a lone LF or CR
//            stays itself) and its byte offsets;
//   writing  the text is written in pieces and must land as exactly its CR LF form, read back as
//            itself, and leave no other file;
//   updating a file is opened "r+", written over at an offset and cut, as a board's record is.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "world.h"

namespace {

constexpr std::size_t kSteering = 16;

// A reader of the format: the next character from raw offset `at`.
int ModelChar(const std::string& raw, long& at) {
  if (at >= static_cast<long>(raw.size())) return EOF;
  const unsigned char c = static_cast<unsigned char>(raw[static_cast<size_t>(at)]);
  if (c == '\r' && at + 1 < static_cast<long>(raw.size()) && raw[static_cast<size_t>(at) + 1] == '\n') {
    at += 2;
    return '\n';
  }
  at += 1;
  return c;
}

void TryReading(const std::uint8_t* steer, const std::string& raw) {
  WriteBytes("rules.txt", raw);
  TextStream stream;
  REQUIRE(stream.Open("rules.txt", "r"), "a regular file does not open for reading");
  long at = 0;
  bool atend = false;
  for (int step = 0; step < 400; ++step) {
    const int choice = steer[step % kSteering] ^ step;
    if ((choice & 7) == 0) {
      const long offset = raw.empty() ? 0 : steer[(step + 3) % kSteering] * 7L % static_cast<long>(raw.size() + 1);
      REQUIRE(stream.Seek(offset), "a seek inside the file failed");
      at = offset;
      atend = false;
    } else if ((choice & 7) <= 2) {
      const int c = stream.GetChar();
      const int expected = ModelChar(raw, at);
      if (expected == EOF) atend = true;
      REQUIRE(c == expected, "a character reads wrong");
    } else {
      const int size = choice % 45;
      char buffer[64];
      std::memset(buffer, 0x55, sizeof buffer);
      const bool got = stream.GetLine(buffer, size);
      std::string expected;
      while (static_cast<int>(expected.size()) < size - 1) {
        const int c = ModelChar(raw, at);
        if (c == EOF) {
          atend = true;
          break;
        }
        expected += static_cast<char>(c);
        if (c == '\n') break;
      }
      REQUIRE(got == !expected.empty(), "a line read says wrongly whether it read anything");
      if (size > 0) {
        REQUIRE(std::memcmp(buffer, expected.data(), expected.size()) == 0, "a line reads wrong");
        REQUIRE(buffer[expected.size()] == '\0', "a line read is not ended by a zero");
      }
      for (int k = size; k < static_cast<int>(sizeof buffer); ++k)
        REQUIRE(static_cast<unsigned char>(buffer[k]) == 0x55, "a line read wrote past its buffer");
    }
    REQUIRE(stream.Tell() == at, "the position is not the byte offset of what was read");
    REQUIRE(stream.AtEnd() == atend, "the end of the file is reported wrongly");
    if (atend && (steer[step % kSteering] & 0x80)) break;
  }
  REQUIRE(stream.Close(), "closing a file that was only read failed");
}

void TryWriting(const std::uint8_t* steer, const std::string& text) {
  {
    TextStream stream;
    REQUIRE(stream.Open("highsco1.sav", "w"), "a new file does not open for writing");
    size_t done = 0;
    for (int step = 0; done < text.size(); ++step) {
      const size_t piece = std::min<size_t>(text.size() - done, steer[step % kSteering] % 9);
      const std::string part = text.substr(done, piece);
      switch (steer[(step + 1) % kSteering] % 3) {
        case 0: stream.Put(part); break;
        case 1:
          for (char c : part) stream.PutChar(c);
          break;
        default:
          // Print goes through a format: a zero byte would end the text early.
          if (part.find('\0') == std::string::npos)
            stream.Print("%s", part.c_str());
          else
            stream.Put(part);
      }
      done += piece;
      if (piece == 0 && done < text.size()) {
        stream.PutChar(text[done]);
        ++done;
      }
    }
    REQUIRE(stream.Close(), "a new file could not be saved");
  }
  REQUIRE(ReadBytes("highsco1.sav") == OnDisk(text), "what was written is not its CR LF form");
  REQUIRE(NamesHere() == std::vector<std::string>{"highsco1.sav"}, "a save left another file");
  TextStream stream;
  REQUIRE(stream.Open("highsco1.sav", "r"), "a saved file does not open");
  std::string back;
  for (int c; (c = stream.GetChar()) != EOF;) back += static_cast<char>(c);
  REQUIRE(back == text, "a saved text reads back different");
  stream.Close();
}

void TryUpdating(const std::uint8_t* steer, const std::string& raw) {
  WriteBytes("x.brd", raw);
  const long offset = raw.empty() ? 0 : steer[0] * 3L % static_cast<long>(raw.size() + 1);
  const std::string piece = std::string(reinterpret_cast<const char*>(steer + 2), steer[1] % 12);
  const long cut = offset + static_cast<long>(steer[14] % 40);
  const bool cutting = steer[15] & 1;
  {
    TextStream stream;
    REQUIRE(stream.Open("x.brd", "r+"), "a regular file does not open for updating");
    REQUIRE(stream.Seek(offset), "a seek inside the file failed");
    stream.Put(piece);
    if (cutting) REQUIRE(stream.Truncate(cut), "a file could not be cut");
    REQUIRE(stream.Close(), "an updated file could not be closed");
  }
  std::string expected = raw;
  const std::string written = OnDisk(piece);
  if (expected.size() < offset + written.size()) expected.resize(offset + written.size());
  expected.replace(static_cast<size_t>(offset), written.size(), written);
  if (cutting) expected.resize(static_cast<size_t>(cut), '\0');
  REQUIRE(ReadBytes("x.brd") == expected, "an update in place wrote the wrong bytes");
  REQUIRE(NamesHere() == std::vector<std::string>{"x.brd"}, "an update left another file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + kSteering) return 0;
  ScriptedHost host;
  EnterWorld(host);
  const std::uint8_t* steer = data + 1;
  const std::string rest(reinterpret_cast<const char*>(data) + 1 + kSteering, size - 1 - kSteering);
  switch (data[0] % 3) {
    case 0: TryReading(steer, rest); break;
    case 1: TryWriting(steer, rest); break;
    default: TryUpdating(steer, rest); break;
  }
  return 0;
}
