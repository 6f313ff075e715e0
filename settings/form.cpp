#include "settings/form.h"

// The pages arrive with the form engine; until then the bar returns at once.
int setup_bar() { return -1; }
