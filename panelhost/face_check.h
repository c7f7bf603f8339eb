// The check, after every gauge routine, that the face the host installed is still the one it
// installed: no text buffer written past, no child list, element type or bitmap changed.
// Reads: Host().face and the text buffers' guards. Writes: nothing; a change ends the session.
#pragma once
#include <string>

// Ends the session with a broken contract if a gauge routine wrote past a text buffer or changed
// the installed tree (a child list, an element's type or bitmap); afterWhat names the routine
// and the step. Reads no record the tree does not still hold where it was installed.
void CheckInstalledFace(const std::string& afterWhat);
