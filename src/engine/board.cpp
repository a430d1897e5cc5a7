// The board model and its one rule: a light moves one step along its colour cycle.
#include "engine/engine.h"
#include "platform/platform.h"
#include "records/records.h"

char board[7][7];
signed char status[7][7];
int boardcolours = 1;

void InitBoard(int colours) {
  boardcolours = colours;
  for (int i = 0; i <= 6; ++i) {
    board[i][6] = board[6][i] = board[i][0] = board[0][i] = ' ';
    status[i][6] = status[6][i] = status[i][0] = status[0][i] = 0;
  }
  for (int y = 1; y <= 5; ++y) {
    for (int x = 1; x <= 5; ++x) {
      board[y][x] = static_cast<char>(64 + 5 * (y - 1) + x);
      status[y][x] = -1;
    }
  }
}

void InitGameRecord() {
  for (char& entry : gamerecord) entry = ' ';
}

int Check() {
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x)
      if (status[y][x] != -1) return 0;
  return 1;
}

signed char StepOn(signed char state, int colours) {
  // Off, then each ON colour in turn, then off again; with one colour a light simply toggles.
  if (colours <= 1) return static_cast<signed char>(-state);
  if (state >= colours) return -1;
  if (state == -1) return 1;
  return static_cast<signed char>(state + 1);
}

std::span<const LightStep> ReachOf(Reach reach) {
  static constexpr LightStep kCross[5] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  return {kCross, reach == Reach::kSingleLight ? 1u : 5u};
}

void Update(int y, int x) {
  if (y < 1 || y > 5 || x < 1 || x > 5) return;
  signed char& s = status[y][x];
  s = StepOn(s, boardcolours);
  ShowLight(y, x);
}

void ShowLight(int y, int x) {
  const signed char s = status[y][x];
  GotoXY(LightColumn(x), LightRow(y));
  TextColour(s > 0 ? lightcolour[s] : kDarkGrey);
  CPrintf("%c%c%c", kLeftBar, board[y][x], kRightBar);
  OfferLightState(LightColumn(x) + 1, LightRow(y), board[y][x], s > 0 ? s : 0);
}

void Press(int y, int x, Reach reach) {
  for (const LightStep& step : ReachOf(reach)) Update(y + step.dy, x + step.dx);
}
