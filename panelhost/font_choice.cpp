// Picks the drawing font as the panel does: asks GDI for the record's face; a face such as
// "Courier New Bold" is read as family "Courier New" in bold; if GDI gives an unrelated font,
// "Liberation Mono" (metric-compatible with Courier New) stands in.
#include "panelhost/font_choice.h"

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

namespace {

constexpr const char* StandInFace = "Liberation Mono";
constexpr const char* StyleWords[] = {" Bold", " Italic", " Regular"};

struct Made {
    HFONT font;
    std::string face;  // what GDI actually selected
};

Made Make(const std::string& face, int weight, int characterSet, int emHeight) {
    HFONT font = CreateFontA(-emHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, static_cast<DWORD>(characterSet),
                             OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             face.c_str());
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    char actual[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof actual, actual);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return {font, actual};
}

bool SameName(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// "Courier New Bold" -> "Courier New", bold; names without a style word come back unchanged.
std::string Family(std::string face, bool* bold) {
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const char* word : StyleWords) {
            const std::string suffix = word;
            if (face.size() > suffix.size() && SameName(face.substr(face.size() - suffix.size()), suffix)) {
                if (suffix == " Bold") *bold = true;
                face.resize(face.size() - suffix.size());
                stripped = true;
            }
        }
    }
    return face;
}

}  // namespace

HFONT ChooseFont(const char* face, int weight, int characterSet, int emHeight) {
    static std::map<std::tuple<std::string, int, int, int>, HFONT> cache;
    const auto key = std::make_tuple(std::string(face), weight, characterSet, emHeight);
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    bool bold = false;
    const std::string family = Family(face, &bold);
    const int styledWeight = bold && weight < FW_BOLD ? FW_BOLD : weight;

    Made made = Make(face, weight, characterSet, emHeight);
    if (!SameName(made.face, face)) {
        DeleteObject(made.font);
        made = Make(family, styledWeight, characterSet, emHeight);
        if (!SameName(made.face, family)) {
            const std::string substitute = made.face;
            DeleteObject(made.font);
            made = Make(StandInFace, styledWeight, characterSet, emHeight);
            if (!SameName(made.face, StandInFace)) {
                DeleteObject(made.font);
                made = Make(family, styledWeight, characterSet, emHeight);
            }
            std::fprintf(stderr, "panelhost: font '%s' is not installed (GDI offers '%s'); drawing with '%s', weight %d\n",
                         face, substitute.c_str(), made.face.c_str(), styledWeight);
        }
    }
    cache[key] = made.font;
    return made.font;
}
