// The console helpers: the Enter prompt, the cues, letter case, message rows and keyboard input.
#include "game_test.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

class HelpersTest : public GameTest {};

TEST_F(HelpersTest, PauseKeepsItsPromptWhateverKeysComeAndClicksOnceAfterEnter) {
  host.Type("x\b\x1B");
  host.TypeKey(13);
  Pause();
  EXPECT_EQ(Text(49, 25, 30), "Press ENTER to continue . . . ");
  EXPECT_EQ(ColourAt(49, 25), 7);
  EXPECT_EQ(ColourAt(55, 25), 135);
  EXPECT_EQ(ColourAt(59, 25), 135);
  EXPECT_EQ(ColourAt(60, 25), 7);
  EXPECT_FALSE(TheScreen().cursorvisible());
  EXPECT_EQ(TheScreen().colour(), 7);
  EXPECT_EQ(host.tones(), (std::vector<ToneStep>{{0, 40}, {220, 24}, {400, 70}, {300, 42}}));
  EXPECT_FALSE(host.sounding());
}

TEST_F(HelpersTest, CuesHaveTheirExactStepsAndUnknownCuesAreSilent) {
  struct Case {
    int whichone;
    std::vector<ToneStep> steps;
  };
  const Case cases[] = {
      {0, {{220, 20}}},
      {1, {{0, 40}, {220, 24}, {400, 70}, {300, 42}}},
      {2, {{0, 40}, {200, 100}, {100, 160}}},
      {3, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    host.ClearTones();
    long before = host.now;
    Tune(static_cast<Cue>(c.whichone));
    EXPECT_EQ(host.tones(), c.steps) << c.whichone;
    EXPECT_FALSE(host.sounding()) << c.whichone;
    long total = 0;
    for (const ToneStep& step : c.steps) total += step.milliseconds;
    EXPECT_EQ(host.now - before, total);
  }
  host.ClearTones();
  Hold();
  EXPECT_EQ(host.tones(), (std::vector<ToneStep>{{0, 1500}, {220, 20}}));
}

// Only the 52 letters change, each to its other case; digits, signs, control codes and the upper
// half come out as they went in.
TEST_F(HelpersTest, OnlyLettersChangeTheirCase) {
  struct Case {
    int in, lower, upper;
  };
  const Case cases[] = {
      {'A', 'a', 'A'}, {'a', 'a', 'A'}, {'Z', 'z', 'Z'}, {'z', 'z', 'Z'}, {'M', 'm', 'M'},
      {'0', '0', '0'}, {'1', '1', '1'}, {'@', '@', '@'}, {'[', '[', '['}, {'`', '`', '`'},
      {'{', '{', '{'}, {' ', ' ', ' '}, {'?', '?', '?'}, {'!', '!', '!'}, {1, 1, 1},
      {13, 13, 13},    {31, 31, 31},    {127, 127, 127}, {128, 128, 128}, {224, 224, 224},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<unsigned char>(LowerCaseLetter(static_cast<char>(c.in))), c.lower) << c.in;
    EXPECT_EQ(static_cast<unsigned char>(UpperCaseLetter(static_cast<char>(c.in))), c.upper) << c.in;
  }
  // Only the 52 letters come out as letters.
  for (int code = 0; code < 256; ++code) {
    bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    char l = LowerCaseLetter(static_cast<char>(code));
    char u = UpperCaseLetter(static_cast<char>(code));
    EXPECT_EQ(l >= 'a' && l <= 'z', letter) << code;
    EXPECT_EQ(u >= 'A' && u <= 'Z', letter) << code;
  }
}

TEST_F(HelpersTest, StatementBlanksTheRowKeepingItsColours) {
  GotoXY(1, 22);
  TextColour(12);
  CPrintf("some old message");
  TextColour(7);
  Statement(22);
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(ColourAt(1, 22), 12);
  EXPECT_EQ(TheScreen().column(), 1);
  EXPECT_EQ(TheScreen().row(), 22);
}

struct StringCase {
  const char* name;
  int slength;
  InputKind kind;
  std::string keys;  // Enter ends each script
  std::string stored;
  friend void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }
};

class GetStringTest : public GameTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(GetStringTest, StoresWhatItAcceptsAndEchoesIt) {
  const StringCase& c = GetParam();
  host.Type(c.keys);
  GotoXY(10, 22);
  char name[64];
  GetString(c.slength, c.kind, name);
  EXPECT_EQ(std::string(name), c.stored);
  EXPECT_EQ(TheScreen().RowCodes(22).substr(9, c.stored.size() + 1), c.stored + " ");
  EXPECT_FALSE(TheScreen().cursorvisible());
  EXPECT_EQ(host.keysleft(), 0u);
}

// Escape gives a file name up, whatever was typed; free text refuses it as a control code.
TEST_F(HelpersTest, EscapeGivesUpAFileNameAndNothingElse) {
  char name[64] = "old";
  host.Type("ab\x1B");
  GotoXY(10, 22);
  EXPECT_FALSE(GetString(9, InputKind::kFileName, name));
  EXPECT_EQ(std::string(name), "");
  EXPECT_FALSE(TheScreen().cursorvisible());
  host.Type("a\x1B" "b\r");
  EXPECT_TRUE(GetString(21, InputKind::kFreeText, name));
  EXPECT_EQ(std::string(name), "ab");
  EXPECT_EQ(host.keysleft(), 0u);
}

// Pause takes only Enter; the pause of a page the player may leave also takes Escape and q.
TEST_F(HelpersTest, PauseOrLeaveTellsEnterFromEscapeAndQ) {
  struct Case {
    std::string keys;
    bool enter;
  };
  const Case cases[] = {{"\r", true}, {"\x1B", false}, {"q", false}, {"Q", false}, {"xz \b\r", true},
                        {"x\x1B", false}};
  for (const Case& c : cases) {
    host.Type(c.keys);
    host.ClearTones();
    EXPECT_EQ(PauseOrLeave(), c.enter) << c.keys;
    EXPECT_EQ(host.keysleft(), 0u) << c.keys;
    EXPECT_EQ(Text(49, 25, 30), "Press ENTER to continue . . . ") << c.keys;
    EXPECT_EQ(host.tones().size(), 4u) << "the three-note cue, as after Enter";
  }
  host.Type("q\x1B\r");
  Pause();
  EXPECT_EQ(host.keysleft(), 0u) << "Pause itself still waits for Enter";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, GetStringTest,
    ::testing::Values(
        StringCase{"FileNameRefusesOtherCharacters", 9, InputKind::kFileName, "ab_c-d\r", "abcd"},
        StringCase{"FileNameTakesTheDotOfItsEnding", 13, InputKind::kFileName, "ab.brd\r", "ab.brd"},
        StringCase{"EnterAndBackspaceFirstDoNothing", 9, InputKind::kFileName, "\r\bq\r", "q"},
        StringCase{"FileNameHoldsEight", 9, InputKind::kFileName, "abcdefghij\bk\r", "abcdefgk"},
        StringCase{"FileNameTakesDigitsAndBang", 9, InputKind::kFileName, "A9!\r", "A9!"},
        StringCase{"FreeTextTakesBlanksAndPunctuation", 21, InputKind::kFreeText, "Ann O'Neil, Esq.\r", "Ann O'Neil, Esq."},
        StringCase{"FreeTextHoldsTwenty", 21, InputKind::kFreeText, "abcdefghijklmnopqrstuvwxyz\r", "abcdefghijklmnopqrst"},
        StringCase{"FreeTextRefusesControlCodes", 21, InputKind::kFreeText, "a\x1B[31mb\n\t\x7F\x01" "c\r", "a[31mbc"},
        StringCase{"FreeTextTakesCodePageGlyphs", 21, InputKind::kFreeText, "\x82\xDB\xEA\r", "\x82\xDB\xEA"},
        StringCase{"BackspaceErasesTheEcho", 21, InputKind::kFreeText, "abc\b\b\r", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpersTest, GetNumGivesTheKeyMinusZeroAndHidesTheCursor) {
  host.Type("79A\r\x1B");
  EXPECT_EQ(GetNum(), 7);
  EXPECT_EQ(GetNum(), 9);
  EXPECT_EQ(GetNum(), 17);
  EXPECT_EQ(GetNum(), -35);
  EXPECT_EQ(GetNum(), -21);
  EXPECT_FALSE(TheScreen().cursorvisible());
}

// A y/n question is answered only by a key struck once it shows: keys typed ahead while the game
// was busy, y and n among them, are thrown away; after them only y or n answers, in either case.
TEST_F(HelpersTest, OnlyAKeyStruckAfterTheQuestionAnswersIt) {
  struct Case {
    std::string ahead, typed;
    bool answer;
  };
  const Case cases[] = {
      {"n", "y", true},
      {"Y", "qN", false},
      {"anbyz", "xY", true},
      {"", "n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ahead + " then " + c.typed);
    host.TypeAhead(c.ahead);
    host.Type(c.typed);
    EXPECT_EQ(YesOrNo(), c.answer);
    EXPECT_EQ(host.keysleft(), 0u);
  }
}

}  // namespace
