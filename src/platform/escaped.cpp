// Text from the player (arguments, the environment, paths) on a line for a terminal: every byte
// that a terminal could take for a control is shown escaped, the way `ls -b` shows a file name.
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

// The length of the UTF-8 sequence of a printable character that starts at `at`, or 0 when the
// bytes there are no such character (a control, a C1 code, a broken or overlong sequence).
size_t PrintableLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead >= 0x20 && lead < 0x7f) return 1;
  size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3f);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  if (code <= 0x9f) return 0;  // the C1 controls, CSI among them
  return length;
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const size_t length = PrintableLength(text, at);
    if (length > 0 && text[at] != '\\') {
      shown.append(text, at, length);
      at += length;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[at++]);
    shown += '\\';
    switch (c) {
      case '\a': shown += 'a'; break;
      case '\b': shown += 'b'; break;
      case '\f': shown += 'f'; break;
      case '\n': shown += 'n'; break;
      case '\r': shown += 'r'; break;
      case '\t': shown += 't'; break;
      case '\v': shown += 'v'; break;
      case '\\': shown += '\\'; break;
      default:
        shown += static_cast<char>('0' + (c >> 6));
        shown += static_cast<char>('0' + ((c >> 3) & 7));
        shown += static_cast<char>('0' + (c & 7));
    }
  }
  return shown;
}
