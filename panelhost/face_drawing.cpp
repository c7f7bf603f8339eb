// Walks the element tree as it was installed, from the root, and draws each visible element onto
// one canvas: a child list the gauge replaced since is never read (the check after its routine
// reports it).
#include "panelhost/face_drawing.h"

#include "panelhost/element_tree.h"
#include "panelhost/failure.h"

namespace {

void DrawBitmap(GdiCanvas& canvas, const Image& bitmap, int left, int top) {
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (left + x >= 0 && top + y >= 0 && left + x < canvas.width && top + y < canvas.height)
                canvas.Row(top + y)[left + x] = bitmap.At(x, y);
}

// Install loaded every bitmap an installed element names.
const Image& Bitmap(const InstalledFace& face, int32_t id) {
    const auto found = face.bitmaps.find(id);
    if (found == face.bitmaps.end()) Fail(ContractBroken, "the face names bitmap " + std::to_string(id) + ", which was not installed");
    return found->second;
}

void DrawElement(GdiCanvas& canvas, const InstalledFace& face, const InstalledElement& installed) {
    const ElementHeader* element = installed.element;
    switch (installed.elementType) {
    case StaticBitmapElement:
        DrawBitmap(canvas, Bitmap(face, installed.bitmapResourceId), element->x, element->y);
        break;
    case SpriteElement: {
        const auto& sprite = *reinterpret_cast<const BearingSpriteRecord*>(element);
        const auto window = face.bitmaps.find(installed.bitmapResourceId + SpriteWindowOffset);
        // The host turns the texture counter-clockwise by value times the slot's scale.
        const double counterClockwise = installed.spriteValue * sprite.slots[2].scale;
        DrawSprite(canvas, sprite, Bitmap(face, installed.bitmapResourceId),
                   window == face.bitmaps.end() ? nullptr : &window->second, -counterClockwise);
        break;
    }
    case TextElement:
        DrawTextElement(canvas, *reinterpret_cast<const TextElementRecord*>(element));
        GdiFlush();
        break;
    default:
        break;
    }
}

// Draws the element at face.installed[*next] and what hangs from it, unless hidden; moves *next
// past them.
void DrawSubtree(GdiCanvas& canvas, const InstalledFace& face, size_t* next, bool visible) {
    const InstalledElement& installed = face.installed[(*next)++];
    visible = visible && !(installed.element->flags & HiddenFlag);
    if (visible) DrawElement(canvas, face, installed);
    for (size_t child = 0; child < installed.children; ++child) DrawSubtree(canvas, face, next, visible);
}

}  // namespace

Image DrawFace(const InstalledFace& face) {
    if (face.installed.empty()) Fail(ContractBroken, "the face is drawn with no element list installed");
    const Image& background = Bitmap(face, face.installed.front().bitmapResourceId);
    GdiCanvas canvas(background.width, background.height);
    size_t next = 0;
    DrawSubtree(canvas, face, &next, true);
    GdiFlush();
    return canvas.Read();
}
