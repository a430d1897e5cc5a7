// Placeholder until the top-ten tables are built.
#include "records/records.h"

char champs[10][21];
short highscores[10];
short highlevels[10];
void InitHighScores() {}
void GetHighScores() {}
void PutHighScores() {}
void TopTen() {}
