// Walks the element tree from the root and draws each visible element onto one canvas.
#include "panelhost/face_drawing.h"

#include "panelhost/element_tree.h"

namespace {

void DrawBitmap(GdiCanvas& canvas, const Image& bitmap, int left, int top) {
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (left + x >= 0 && top + y >= 0 && left + x < canvas.width && top + y < canvas.height)
                canvas.Row(top + y)[left + x] = bitmap.At(x, y);
}

void DrawElement(GdiCanvas& canvas, const InstalledFace& face, const ElementHeader* element) {
    if (element->flags & HiddenFlag) return;
    switch (element->elementType) {
    case StaticBitmapElement:
        DrawBitmap(canvas, face.bitmaps.at(element->bitmapResourceId), element->x, element->y);
        break;
    case SpriteElement: {
        const auto& sprite = *reinterpret_cast<const BearingSpriteRecord*>(element);
        auto window = face.bitmaps.find(element->bitmapResourceId + SpriteWindowOffset);
        // The host turns the texture counter-clockwise by value times the slot's scale.
        double counterClockwise = face.spriteValues.at(element) * sprite.slots[2].scale;
        DrawSprite(canvas, sprite, face.bitmaps.at(element->bitmapResourceId),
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
    if (element->childList != nullptr)
        for (ElementHeader* const* child = element->childList; *child != nullptr; ++child)
            DrawElement(canvas, face, *child);
}

}  // namespace

Image DrawFace(const InstalledFace& face) {
    const Image& background = face.bitmaps.at(face.root->bitmapResourceId);
    GdiCanvas canvas(background.width, background.height);
    DrawElement(canvas, face, face.root);
    GdiFlush();
    return canvas.Read();
}
