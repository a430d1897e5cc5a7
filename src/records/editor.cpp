// Placeholder until the settings editor is built: returns to the menu at once.
#include "records/records.h"

void PutSettings() {}
