// What every element callback does to its own element now lives in host/element_text.h; this
// name is kept while README.md's account of the callbacks still names it.
// Reads: nothing. Writes: nothing.
#pragma once
#include "host/element_text.h"
