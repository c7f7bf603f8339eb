// Draws a sprite: its window bitmap, and over the window's opaque pixels the texture, scaled
// down by the record's texture scales and turned about the window's centre.
// Reads: the sprite record, its texture and window Images. Writes: the canvas's pixels.
#include <cmath>

#include "panelhost/face_drawing.h"

void DrawSprite(GdiCanvas& canvas, const BearingSpriteRecord& sprite, const Image& texture, const Image* window,
                double clockwiseDegrees) {
    const double scaleX = sprite.textureScaleX > 0 ? sprite.textureScaleX : 1.0;
    const double scaleY = sprite.textureScaleY > 0 ? sprite.textureScaleY : 1.0;
    const int left = sprite.header.x, top = sprite.header.y;
    const int width = window ? window->width : static_cast<int>(texture.width / scaleX);
    const int height = window ? window->height : static_cast<int>(texture.height / scaleY);
    const double centreX = left + width / 2.0, centreY = top + height / 2.0;
    const double turn = clockwiseDegrees * 3.14159265358979323846 / 180.0;
    const double cosine = std::cos(turn), sine = std::sin(turn);

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int faceX = left + x, faceY = top + y;
            if (faceX < 0 || faceY < 0 || faceX >= canvas.width || faceY >= canvas.height) continue;
            uint32_t colour = canvas.Row(faceY)[faceX];
            if (window) {
                if (window->At(x, y) == 0) continue;  // outside the dial: the face shows through
                colour = window->At(x, y);
            }
            // Undo the clockwise turn (y grows downwards), then scale up into the texture.
            const double dx = faceX + 0.5 - centreX, dy = faceY + 0.5 - centreY;
            const double u = dx * cosine + dy * sine, v = -dx * sine + dy * cosine;
            const int textureX = static_cast<int>(std::floor(texture.width / 2.0 + u * scaleX));
            const int textureY = static_cast<int>(std::floor(texture.height / 2.0 + v * scaleY));
            if (texture.Holds(textureX, textureY) && texture.At(textureX, textureY) != 0)
                colour = texture.At(textureX, textureY);
            canvas.Row(faceY)[faceX] = colour;
        }
    }
}
