// Golden screens: the whole 80x25 cell model, characters and colours, compared with a stored
// picture under tests/fixtures/screens/. A missing picture fails; pictures are written only when
// the test runs with QUENDARIUM_UPDATE_SCREENS=1.
//
// A picture is the 25 rows as text (glyphs in UTF-8, trailing blanks left off), a line "--", then
// the 25 rows of colours, one character per cell: 0-9 a-f for the colours 0 to 15, g-v for the
// same blinking, trailing light grey (7) left off.
#pragma once

#include <gtest/gtest.h>

#include <string>

// The screen now as a picture.
std::string ScreenPicture();
// Compares the screen with the picture `name` (a file name without folder or extension).
::testing::AssertionResult ScreenMatches(const std::string& name);
