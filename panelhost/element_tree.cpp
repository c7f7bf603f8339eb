// Installs, refreshes and kills the gauge's element tree as the simulator's panel would.
#include "panelhost/element_tree.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "panelhost/bitmap_resource.h"
#include "panelhost/failure.h"
#include "panelhost/gauge_call.h"
#include "panelhost/host_state.h"

namespace {

void Collect(ElementHeader* element, std::vector<ElementHeader*>& elements, int depth) {
    if (depth > 16) Fail(ContractBroken, "the element tree is more than 16 levels deep");
    elements.push_back(element);
    if (element->childList == nullptr) return;
    for (ElementHeader* const* child = element->childList; *child != nullptr; ++child)
        Collect(*child, elements, depth + 1);
}

void LoadBitmap(int32_t id, bool required) {
    InstalledFace& face = Host().face;
    if (face.bitmaps.count(id) != 0) return;
    Image image;
    if (LoadBitmapResource(Host().library, id, &image)) face.bitmaps[id] = std::move(image);
    else if (required) Fail(ContractBroken, "the gauge has no bitmap resource " + std::to_string(id));
}

std::string ElementName(const ElementHeader* element) {
    const auto& elements = Host().face.elements;
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i] == element) return "element " + std::to_string(i);
    return "an element";
}

// Looks at every guard byte before it builds any message: the farthest written byte on each side.
void CheckGuards(const std::string& afterWhat) {
    for (const TextBuffer& text : Host().face.texts) {
        size_t before = 0, after = 0;  // how far from the buffer the farthest written guard byte lies
        for (size_t i = 0; i < GuardBytes; ++i) {
            if (text.zone[i] != GuardByte && before == 0) before = GuardBytes - i;
            if (text.zone[GuardBytes + text.length + i] != GuardByte) after = i + 1;
        }
        if (before == 0 && after == 0) continue;
        const std::string buffer = "the text buffer of " + ElementName(&text.record->header) + " (" +
                                   std::to_string(text.length - 1) + " characters and a terminator)";
        const size_t distance = before != 0 ? before : after;
        Fail(ContractBroken, "text buffer overrun after " + afterWhat + ": " + buffer + " was written as far as " +
                                 std::to_string(distance) + (distance == 1 ? " byte " : " bytes ") +
                                 (before != 0 ? "before its start" : "past its terminator"));
    }
}

void WriteSourceVariable(ModuleVar& variable) {
    if (variable.id == 0) return;  // names no variable: the gauge keeps its own value there
    auto found = Host().variables.find(variable.id);
    if (found != Host().variables.end()) variable.value = found->second;
}

}  // namespace

void InstallElements(ElementHeader* root) {
    if (Host().faceInstalled) Fail(ContractBroken, "host service slot 25 called twice without a kill in between");
    InstalledFace& face = Host().face;
    face = InstalledFace{};
    face.root = root;
    Collect(root, face.elements, 0);
    for (ElementHeader* element : face.elements) {
        switch (element->elementType) {
        case StaticBitmapElement: {
            LoadBitmap(element->bitmapResourceId, true);
            const Image& image = face.bitmaps[element->bitmapResourceId];
            face.imageRecords.push_back(HostImageRecord{0, image.width, image.height});
            reinterpret_cast<BackgroundElementRecord*>(element)->imageRecord = &face.imageRecords.back();
            break;
        }
        case SpriteElement:
            LoadBitmap(element->bitmapResourceId, true);
            LoadBitmap(element->bitmapResourceId + SpriteWindowOffset, false);
            face.spriteValues[element] = 0;
            break;
        case TextElement: {
            auto* record = reinterpret_cast<TextElementRecord*>(element);
            if (record->maxLength < 0 || record->maxLength > 4096)
                Fail(ContractBroken, "text element with maximum length " + std::to_string(record->maxLength));
            const size_t length = static_cast<size_t>(record->maxLength) + 1;
            auto* zone = static_cast<char*>(VirtualAlloc(nullptr, GuardBytes + length + GuardBytes,
                                                         MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
            if (zone == nullptr) Fail(ContractBroken, "cannot allocate a text buffer");
            std::fill(zone, zone + GuardBytes, GuardByte);
            std::fill(zone + GuardBytes + length, zone + GuardBytes + length + GuardBytes, GuardByte);
            face.texts.push_back(TextBuffer{record, zone, length});
            record->textBuffer = zone + GuardBytes;
            break;
        }
        default:
            Fail(ContractBroken, "element of unknown type " + std::to_string(element->elementType));
        }
    }
    Host().faceInstalled = true;
}

void RefreshElements() {
    InstalledFace& face = Host().face;
    for (ElementHeader* element : face.elements) {
        if (element->elementType == TextElement) {
            auto* record = reinterpret_cast<TextElementRecord*>(element);
            for (ModuleVar& variable : record->sourceVariables) WriteSourceVariable(variable);
            if (record->callback != nullptr) {
                const std::string routine = "the callback of " + ElementName(element);
                CallGauge(routine, GaugeCallKind::Callback, [&] { return record->callback(0, 0); });
                CheckGuards(routine);
            }
        } else if (element->elementType == SpriteElement) {
            auto* record = reinterpret_cast<BearingSpriteRecord*>(element);
            for (int slot = 0; slot < 3; ++slot) {
                SpriteSlot& spriteSlot = record->slots[slot];
                WriteSourceVariable(spriteSlot.variable);
                if (spriteSlot.callback == nullptr) continue;
                const std::string routine = "the sprite callback of " + ElementName(element);
                const double value = CallGauge(routine, GaugeCallKind::Callback, [&] { return spriteSlot.callback(0); });
                CheckGuards(routine);
                if (slot == 2) face.spriteValues[element] = value;  // the third slot turns the texture
            }
        }
    }
}

void KillElements() {
    InstalledFace& face = Host().face;
    for (TextBuffer& text : face.texts) {
        text.record->textBuffer = nullptr;
        VirtualFree(text.zone, 0, MEM_RELEASE);
    }
    for (ElementHeader* element : face.elements)
        if (element->elementType == StaticBitmapElement)
            reinterpret_cast<BackgroundElementRecord*>(element)->imageRecord = nullptr;
    face = InstalledFace{};
    Host().faceInstalled = false;
}
