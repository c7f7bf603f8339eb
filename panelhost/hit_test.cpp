// The check that a mouse map ends inside the gauge's image, walking one record at a time and
// reading none that lies outside it.
#include "panelhost/hit_test.h"

#include <string>

#include "panelhost/failure.h"
#include "panelhost/host_state.h"

void CheckMouseMapEnds(const MouseRect* list) {
    const auto* image = reinterpret_cast<const uint8_t*>(Host().library);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image + dos->e_lfanew);
    const uint8_t* end = image + nt->OptionalHeader.SizeOfImage;
    int records = 0;
    for (const auto* record = reinterpret_cast<const uint8_t*>(list);; record += sizeof(MouseRect), ++records) {
        if (record < image || record + sizeof(MouseRect) > end)
            Fail(ContractBroken, "the mouse map has no end record inside the gauge's image (" + std::to_string(records) +
                                     " records read, the next would lie outside it)");
        if (reinterpret_cast<const MouseRect*>(record)->kind == MouseListEnd) return;
    }
}
