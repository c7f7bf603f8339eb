// The layouts of the element records and of the mouse map now live in host/element_records.h;
// this name is kept for the stand-in hosts (hostcore/, panelhost/, tests/fake_host.h) until they
// include that header themselves.
// Reads: nothing. Writes: nothing.
#pragma once
#include "host/element_records.h"
