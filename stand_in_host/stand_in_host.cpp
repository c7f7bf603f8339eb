// The stand-in host's slot routines and what they write into the gauge's records.
// Reads: the records the gauge passes to its slots. Writes: TheStandInHost, and into the gauge's
// records what each slot gives them (image record, text buffers, the variables' values).
#include "stand_in_host/stand_in_host.h"

#include <cstddef>

#include "stand_in_host/aircraft_variables.h"

// InstallStandInHost resets all of this, and the __stdcall slots reach it only through this
// global.
StandInHost TheStandInHost{};

namespace {

// Slot 25, as the simulator does it: the background gets its image record, the texts their
// buffers, each emptied.
void LendFace(ElementHeader* root) {
    // The face is read first because the loop writes through host.face.texts. Every slot-25 call
    // clears the buffers, so a reinstall starts with empty texts; the image record goes into the
    // root element itself.
    StandInHost& host = TheStandInHost;
    host.face = FaceOf(root);
    reinterpret_cast<BackgroundElementRecord*>(root)->imageRecord = &host.backgroundImage;
    for (int t = 0; t < FaceTextCount; ++t) {
        for (char& c : host.texts[t]) c = '\0';
        host.face.texts[t]->textBuffer = host.texts[t];
    }
}

// One instance per slot, with argument types from the service list; only the first argument is
// read, and every slot answers 0. afterService runs after the effect, so it already sees, for
// example, the mouse map registered.
template <HostServiceNumber Slot, typename First, typename... Rest>
CALLED_FROM_THE_GAUGE uint32_t __stdcall Serve(First first, Rest...) {
    StandInHost& host = TheStandInHost;
    if constexpr (Slot == InstallElementsSlot) LendFace(first);
    if constexpr (Slot == RegisterMouseMapSlot) host.mouseMap = first;
    if constexpr (Slot == UnregisterMouseMapSlot) host.mouseMap = nullptr;
    if constexpr (Slot == FetchVariableSlot) BringUpToDate(*first);
    if (host.afterService != nullptr) host.afterService(Slot);
    return 0;
}

}  // namespace

FaceElements FaceOf(ElementHeader* root) {
    // Child 0 is the needle; children 1 onward fill texts[child - 1].
    FaceElements face{root, reinterpret_cast<BearingSpriteRecord*>(root->childList[NeedleChild]), {}};
    for (int child = AirportNameChild; child < FaceChildCount; ++child)
        face.texts[child - AirportNameChild] = reinterpret_cast<TextElementRecord*>(root->childList[child]);
    return face;
}

// One character per child in FaceChild order: "100000" means only the needle is hidden.
void HiddenFlags(const FaceElements& face, char* hidden) {
    for (int child = 0; child < FaceChildCount; ++child)
        hidden[child] = face.root->childList[child]->flags & HiddenFlag ? '1' : '0';
    hidden[FaceChildCount] = '\0';
}

void InstallStandInHost(ImportTableRecord& importTable, void (*afterService)(int slot)) {
    StandInHost& host = TheStandInHost;
    host = StandInHost{};
    host.backgroundImage = HostImageRecord{0, 125, 109};
    host.afterService = afterService;
    // Only slots named by ForEachHostService are filled; any other stays nullptr. The import table
    // then points into TheStandInHost itself.
    for (HostServiceSlot& slot : host.services) slot = nullptr;
    ForEachHostService([&host]<HostServiceNumber Slot, typename... Arguments>(HostService<Slot, Arguments...>) {
        host.services[Slot] = reinterpret_cast<HostServiceSlot>(&Serve<Slot, Arguments...>);
    });
    importTable.panelServices = host.services;
}

double* AircraftVariable(int32_t id) {
    switch (id) {
    case AircraftLatitudeVar: return &TheStandInHost.aircraft[0];
    case AircraftLongitudeVar: return &TheStandInHost.aircraft[1];
    case AircraftHeadingVar: return &TheStandInHost.aircraft[2];
    default: return nullptr;
    }
}

bool MoveAircraft(CommandKind kind, double first, double second) {
    double* const aircraft = TheStandInHost.aircraft;
    if (kind == CommandKind::Position) {
        // Position is converted to the host's units; heading is stored in degrees as given.
        aircraft[0] = LatitudeVariable(first);
        aircraft[1] = LongitudeVariable(second);
    }
    if (kind == CommandKind::Heading) aircraft[2] = first;
    return kind == CommandKind::Position || kind == CommandKind::Heading;
}

void BringUpToDate(ModuleVar& variable) {
    const double* value = AircraftVariable(variable.id);
    if (value == nullptr) return;
    const auto* const bytes = reinterpret_cast<const unsigned char*>(value);
    // The value goes to the record's value field whatever its alignment; volatile keeps these as
    // eight byte stores rather than one merged double store.
    auto* const place = reinterpret_cast<volatile unsigned char*>(&variable) + offsetof(ModuleVar, value);
    for (size_t b = 0; b < sizeof(double); ++b) place[b] = bytes[b];
}

void BringSourceVariablesUpToDate(TextElementRecord& text) {
    // Source variables with ids other than the aircraft's keep their values.
    for (ModuleVar& variable : text.sourceVariables) BringUpToDate(variable);
}
