// Prints one step's readout block; the quorin face's children are named by their FaceChild
// (stand_in_host/child_names.h), other texts by number. Or, with --flight-readouts, the step's
// line as make demo shows it.
#include "panelhost/readout.h"

#include <cstdio>
#include <cstring>

#include "host/module_var.h"
#include "panelhost/flight_readout.h"
#include "panelhost/host_state.h"
#include "stand_in_host/child_names.h"

namespace {

// A sprite is the needle; the texts, in their order, are the children from AirportNameChild on.
std::string Label(const ElementHeader* element, int textIndex) {
    if (element->elementType == SpriteElement) return ChildNames[NeedleChild];
    if (element->elementType == TextElement) {
        const int child = AirportNameChild + textIndex;
        return child < FaceChildCount ? ChildNames[child] : "text" + std::to_string(textIndex + 1);
    }
    return "background";
}

bool FlightReadouts = false;

// The quorin face's needle and five texts in the order of its child list; an element list of
// another shape shows as not installed.
void PrintFlightReadout(int step, const std::string& command) {
    FlightReadout readout;
    readout.step = step;
    readout.command = command;
    readout.latitudeVariable = Host().variables[AircraftLatitudeVar];
    readout.longitudeVariable = Host().variables[AircraftLongitudeVar];
    readout.heading = Host().variables[AircraftHeadingVar];
    const InstalledFace& face = Host().face;
    readout.faceInstalled = Host().faceInstalled && face.installed.size() == 1 + FaceChildCount;
    for (int child = 0; readout.faceInstalled && child < FaceChildCount; ++child) {
        const InstalledElement& installed = face.installed[1 + child];  // after the root
        const ElementHeader* element = installed.element;
        readout.hidden[child] = element->flags & HiddenFlag;
        if (child == NeedleChild && element->elementType == SpriteElement) {
            readout.bearing = installed.spriteValue;
        } else if (child != NeedleChild && element->elementType == TextElement) {
            const auto* text = reinterpret_cast<const TextElementRecord*>(element);
            if (text->textBuffer)
                readout.texts[child - AirportNameChild].assign(text->textBuffer, strnlen(text->textBuffer, text->maxLength + 1));
        } else {
            readout.faceInstalled = false;
        }
    }
    std::printf("%s\n", FlightLine(readout).c_str());
    std::fflush(stdout);
}

}  // namespace

void PrintFlightReadouts() { FlightReadouts = true; }

void PrintReadout(int step, const std::string& command, const std::string& note) {
    if (FlightReadouts) return PrintFlightReadout(step, command);
    std::printf("[%d] %s%s%s\n", step, command.c_str(), note.empty() ? "" : ": ", note.c_str());
    const InstalledFace& face = Host().face;
    if (!Host().faceInstalled) {
        std::printf("  (no element list installed)\n");
        std::fflush(stdout);
        return;
    }
    std::string hidden;
    int textIndex = 0;
    for (const InstalledElement& installed : face.installed) {
        const ElementHeader* element = installed.element;
        const std::string label = Label(element, textIndex);
        if (element->elementType == TextElement) {
            const auto* text = reinterpret_cast<const TextElementRecord*>(element);
            const size_t length = text->textBuffer ? strnlen(text->textBuffer, text->maxLength + 1) : 0;
            std::printf("  %-9s\"%.*s\"\n", label.c_str(), static_cast<int>(length), text->textBuffer ? text->textBuffer : "");
            ++textIndex;
        } else if (element->elementType == SpriteElement) {
            std::printf("  %-9s%g\n", "bearing", installed.spriteValue);
        }
        if (element != face.root) hidden += " " + label + "=" + ((element->flags & HiddenFlag) ? "1" : "0");
    }
    std::printf("  hidden  %s\n", hidden.c_str());
    std::fflush(stdout);
}
