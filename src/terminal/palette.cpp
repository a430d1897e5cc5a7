// The DOS colours on a real terminal, by the number of colours it has.
#include "terminal/palette.h"

namespace {

// DOS colour 0..7 to the ANSI colour number (DOS counts blue, green, red; ANSI red, green, blue).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The DOS palette among the xterm's 256 colours, brown as #af5f00.
constexpr int kXterm256[16] = {16, 19, 34, 37, 124, 127, 130, 248,
                               240, 63, 83, 87, 203, 207, 227, 231};
// The same palette as RGB for direct-colour terminals (black as #010101: below 8 a direct-colour
// terminal takes the value as a theme colour).
constexpr long kRgb[16] = {0x010101, 0x0000af, 0x00af00, 0x00afaf, 0xaf0000, 0xaf00af,
                           0xaf5f00, 0xa8a8a8, 0x585858, 0x5f5fff, 0x5fff5f, 0x5fffff,
                           0xff5f5f, 0xff5fff, 0xffff5f, 0xffffff};

}  // namespace

ColourDepth DepthOf(int colours) {
  if (colours >= 0x1000000) return ColourDepth::kDirect;
  if (colours >= 256) return ColourDepth::k256;
  if (colours >= 16) return ColourDepth::kSixteen;
  if (colours >= 8) return ColourDepth::kEight;
  return ColourDepth::kNone;
}

TerminalColour ForegroundOf(ColourDepth depth, int colour) {
  const int c = colour & 15;
  switch (depth) {
    case ColourDepth::kDirect: return {kRgb[c], false};
    case ColourDepth::k256: return {kXterm256[c], false};
    case ColourDepth::kSixteen: return {kAnsi[c & 7] + (c & 8), false};
    case ColourDepth::kEight: return {kAnsi[c & 7], c >= 8};
    case ColourDepth::kNone: break;
  }
  return {};
}

long BackgroundOf(ColourDepth depth) { return ForegroundOf(depth, 0).value; }

void SetColours(TerminalCodes& codes, int colours, const std::function<std::string(long)>& setaf,
                const std::function<std::string(long)>& setab) {
  const ColourDepth depth = DepthOf(colours);
  if (depth == ColourDepth::kNone) {
    TellColoursApart(codes);
    return;
  }
  for (int c = 0; c < 16; ++c) {
    const TerminalColour shown = ForegroundOf(depth, c);
    codes.foreground[c] = setaf(shown.value);
    codes.needsbold[c] = shown.bold;
  }
  codes.background = setab(BackgroundOf(depth));
}
