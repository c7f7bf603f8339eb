// A click point in the middle of each hot spot of the quorin face's button row.
#include "panelhost/button_names.h"

namespace {
struct Button {
    const char* name;
    int x, y;
};
constexpr Button Buttons[] = {
    {"power", 14, 97},   {"region-", 31, 97}, {"region+", 45, 97}, {"group-", 54, 97}, {"group+", 68, 97},
    {"back10", 81, 97},  {"back1", 92, 97},   {"fwd1", 103, 97},   {"fwd10", 115, 97},
};
}  // namespace

bool FindButton(const std::string& name, int* x, int* y) {
    for (const Button& button : Buttons)
        if (name == button.name) {
            *x = button.x;
            *y = button.y;
            return true;
        }
    return false;
}

std::string ButtonNames() {
    std::string names;
    for (const Button& button : Buttons) names += std::string(names.empty() ? "" : ", ") + button.name;
    return names;
}
