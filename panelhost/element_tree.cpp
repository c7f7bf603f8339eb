// Installs, refreshes and kills the gauge's element tree as the simulator's panel would. Once
// installed, the host acts on the tree as it recorded it, never on a child list or a type the
// gauge changed since.
#include "panelhost/element_tree.h"

#include <string>

#include "panelhost/bitmap_resource.h"
#include "panelhost/failure.h"
#include "panelhost/gauge_call.h"
#include "panelhost/host_state.h"
#include "panelhost/text_buffers.h"

namespace {

// Records the tree depth first, parent before children, so the root is installed[0] and each
// subtree follows its element. The entry is reached by index because the recursion's push_back can
// reallocate the vector. With the root at depth 0, an element at depth 17 ends the session.
void Collect(ElementHeader* element, std::vector<InstalledElement>& installed, int depth) {
    if (depth > 16) Fail(ContractBroken, "the element tree is more than 16 levels deep");
    installed.push_back({element, element->childList, 0, element->elementType, element->bitmapResourceId});
    const size_t at = installed.size() - 1;
    if (element->childList == nullptr) return;
    // The child list ends at its first null entry, and children counts the entries before it at
    // install.
    for (ElementHeader* const* child = element->childList; *child != nullptr; ++child) {
        ++installed[at].children;
        Collect(*child, installed, depth + 1);
    }
}

// An id already loaded for this install is not read again. A missing bitmap ends the session only
// when required is true.
void LoadBitmap(int32_t id, bool required) {
    InstalledFace& face = Host().face;
    if (face.bitmaps.count(id) != 0) return;
    Image image;
    if (LoadBitmapResource(Host().library, id, &image)) face.bitmaps[id] = std::move(image);
    else if (required) Fail(ContractBroken, "the gauge has no bitmap resource " + std::to_string(id));
}

// The host's value for the id is written into the record. An id the host holds no value for leaves
// the record's value as it is.
void WriteSourceVariable(ModuleVar& variable) {
    if (variable.id == 0) return;  // names no variable: the gauge keeps its own value there
    auto found = Host().variables.find(variable.id);
    if (found != Host().variables.end()) variable.value = found->second;
}

}  // namespace

void InstallElements(ElementHeader* root) {
    if (Host().faceInstalled) Fail(ContractBroken, "host service slot 25 called twice without a kill in between");
    InstalledFace& face = Host().face;
    // The face is reset first, so nothing from an earlier install survives.
    face = InstalledFace{};
    face.root = root;
    Collect(root, face.installed, 0);
    for (size_t index = 0; index < face.installed.size(); ++index) {
        ElementHeader* element = face.installed[index].element;
        switch (element->elementType) {
        case StaticBitmapElement: {
            LoadBitmap(element->bitmapResourceId, true);
            // LoadBitmap ended the session if this id was missing, so the map holds it here.
            const Image& image = face.bitmaps[element->bitmapResourceId];
            face.imageRecords.push_back(HostImageRecord{0, image.width, image.height});
            reinterpret_cast<BackgroundElementRecord*>(element)->imageRecord = &face.imageRecords.back();
            break;
        }
        case SpriteElement:
            LoadBitmap(element->bitmapResourceId, true);
            // The window bitmap is optional. DrawFace draws the sprite without a window when it is
            // absent.
            LoadBitmap(element->bitmapResourceId + SpriteWindowOffset, false);
            break;
        case TextElement: {
            auto* record = reinterpret_cast<TextElementRecord*>(element);
            if (record->maxLength < 0 || record->maxLength > 4096)
                Fail(ContractBroken, "text element with maximum length " + std::to_string(record->maxLength));
            // The buffer is one byte longer than maxLength, for example 33 bytes for a maxLength
            // of 32.
            record->textBuffer = AllocateTextBuffer(static_cast<size_t>(record->maxLength) + 1, static_cast<int>(index));
            break;
        }
        // Any other type ends the session, so faceInstalled is set only after every element was
        // handled.
        default:
            Fail(ContractBroken, "element of unknown type " + std::to_string(element->elementType));
        }
    }
    Host().faceInstalled = true;
}

// Goes by the type recorded at install, not the one the element holds now. Each text element's
// source variables are written before its callback runs, so the callback reads this refresh's
// values.
void RefreshElements() {
    InstalledFace& face = Host().face;
    for (size_t index = 0; index < face.installed.size(); ++index) {
        InstalledElement& installed = face.installed[index];
        ElementHeader* element = installed.element;
        const std::string name = "element " + std::to_string(index);
        if (installed.elementType == TextElement) {
            auto* record = reinterpret_cast<TextElementRecord*>(element);
            for (ModuleVar& variable : record->sourceVariables) WriteSourceVariable(variable);
            if (record->callback != nullptr) {
                const std::string routine = "the callback of " + name;
                CallGauge(routine, GaugeCallKind::Callback, [&] { return record->callback(0, 0); });
            }
        } else if (installed.elementType == SpriteElement) {
            auto* record = reinterpret_cast<BearingSpriteRecord*>(element);
            // Each of the three slots gets its variable written and then its callback called. Only
            // the third slot's result is kept, as spriteValue, which DrawFace turns the texture
            // by.
            for (int slot = 0; slot < 3; ++slot) {
                SpriteSlot& spriteSlot = record->slots[slot];
                WriteSourceVariable(spriteSlot.variable);
                if (spriteSlot.callback == nullptr) continue;
                const std::string routine = "the sprite callback of " + name;
                const double value = CallGauge(routine, GaugeCallKind::Callback, [&] { return spriteSlot.callback(0); });
                if (slot == 2) installed.spriteValue = value;  // the third slot turns the texture
            }
        }
    }
}

// The buffer and image-record addresses the host wrote into records are cleared before the buffers
// are freed. Resetting the face and faceInstalled lets slot 25 install again.
void KillElements() {
    InstalledFace& face = Host().face;
    for (const InstalledElement& installed : face.installed) {
        if (installed.elementType == StaticBitmapElement)
            reinterpret_cast<BackgroundElementRecord*>(installed.element)->imageRecord = nullptr;
        if (installed.elementType == TextElement)
            reinterpret_cast<TextElementRecord*>(installed.element)->textBuffer = nullptr;
    }
    FreeTextBuffers();
    face = InstalledFace{};
    Host().faceInstalled = false;
}
