// The installed face against what was recorded at install, after each gauge routine. The host
// acts on the tree as it recorded it, so a change is read only as far as the record reaches.
#include "panelhost/face_check.h"

#include <string>

#include "panelhost/failure.h"
#include "panelhost/host_state.h"
#include "panelhost/text_buffers.h"

namespace {

// Walks the live tree in the order it was installed, against what was recorded; an element is
// read only once its address is the recorded one, and a child list only up to its recorded
// length. Returns "" or the first change, in words.
std::string ChangeInTree(const ElementHeader* element, size_t& next) {
    const auto& installed = Host().face.installed;
    const size_t index = next;
    const auto name = [index] { return "element " + std::to_string(index); };  // only for a change: this runs after every routine
    if (next >= installed.size() || element != installed[next].element) return name() + " is not the one installed there";
    const InstalledElement& was = installed[next++];
    if (element->elementType != was.elementType) return "the type of " + name() + " changed";
    if (element->bitmapResourceId != was.bitmapResourceId) return "the bitmap of " + name() + " changed";
    if (element->childList != was.childList) return "the child list of " + name() + " was replaced";
    for (size_t child = 0; child < was.children; ++child) {
        const std::string change = ChangeInTree(element->childList[child], next);
        if (!change.empty()) return change;
    }
    if (was.childList != nullptr && element->childList[was.children] != nullptr)
        return "the child list of " + name() + " grew";
    return "";
}

}  // namespace

void CheckInstalledFace(const std::string& afterWhat) {
    if (!Host().faceInstalled) return;
    CheckTextBuffers(afterWhat);
    size_t next = 0;
    const std::string change = ChangeInTree(Host().face.root, next);
    if (!change.empty())
        Fail(ContractBroken, "the element tree changed after " + afterWhat + ": " + change +
                                 " (slot 25 installed it; it may not change until slot 31 kills it)");
}
