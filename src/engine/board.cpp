// The board model and its one rule: a light moves one step along its colour cycle.
#include "engine/engine.h"
#include "platform/platform.h"

void InitBoard(Board& b, int colours) {
  auto& board = b.board;
  auto& status = b.status;
  b.boardcolours = colours;
  for (int i = 0; i <= 6; ++i) {
    // The border gets status 0, which is neither off (-1) nor an ON colour (1 and up).
    board[i][6] = board[6][i] = board[i][0] = board[0][i] = ' ';
    status[i][6] = status[6][i] = status[i][0] = status[0][i] = 0;
  }
  for (int y = 1; y <= 5; ++y) {
    for (int x = 1; x <= 5; ++x) {
      // Row 1, column 1 gives 65, 'A'; row 5, column 5 gives 89, 'Y'.
      board[y][x] = static_cast<char>(64 + 5 * (y - 1) + x);
      status[y][x] = -1;
    }
  }
}

void InitGameRecord(Board& b) {
  for (char& entry : b.gamerecord) entry = ' ';
}

// The loops stay within 1 to 5 because the border's 0 would fail the test.
int Check(const Board& b) {
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x)
      if (b.status[y][x] != -1) return 0;
  return 1;
}

signed char StepOn(signed char state, int colours) {
  // Off, then each ON colour in turn, then off again; with one colour a light simply toggles.
  if (colours <= 1) return static_cast<signed char>(-state);
  if (state >= colours) return -1;
  // With three colours a light runs -1, 1, 2, 3, -1; adding one to -1 would give the border's 0.
  if (state == -1) return 1;
  return static_cast<signed char>(state + 1);
}

std::span<const LightStep> ReachOf(Reach reach) {
  static constexpr LightStep kCross[5] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // A single light takes just the first step, so {0, 0} must stay first in kCross.
  return {kCross, reach == Reach::kSingleLight ? 1u : 5u};
}

void Update(Board& b, int y, int x, LightColours lightcolour) {
  // A cross on 'A' also reaches row 0 and column 0; those steps are dropped here.
  if (y < 1 || y > 5 || x < 1 || x > 5) return;
  signed char& s = b.status[y][x];
  s = StepOn(s, b.boardcolours);
  ShowLight(b, y, x, lightcolour);
}

void ShowLight(const Board& b, int y, int x, LightColours lightcolour) {
  const signed char s = b.status[y][x];
  GotoXY(LightColumn(x), LightRow(y));
  // An off light's -1 must not index lightcolour.
  TextColour(s > 0 ? lightcolour[s] : kDarkGrey);
  if (s > 0 && lightcolour.numbered) {
    CPrintf("%d%c%d", s, b.board[y][x], s);
    return;
  }
  CPrintf("%c%c%c", kLeftBar, b.board[y][x], kRightBar);
  OfferLightState(LightColumn(x) + 1, LightRow(y), b.board[y][x], s > 0 ? s : 0);
}

void Press(Board& b, int y, int x, Reach reach, LightColours lightcolour) {
  for (const LightStep& step : ReachOf(reach)) Update(b, y + step.dy, x + step.dx, lightcolour);
}
