// Loads a gauge DLL with LoadLibraryA and checks the records it exports before anything is called.
#include "panelhost/gauge_module.h"

#include "panelhost/failure.h"
#include "panelhost/gauge_call.h"

namespace {

// The system's text for an error, with the path in place of its "%1".
std::string SystemMessage(DWORD error, const std::string& path) {
    std::string message = SystemText(error);
    const std::string quoted = "'" + path + "'";
    for (size_t at = 0; (at = message.find("%1", at)) != std::string::npos; at += quoted.size())
        message.replace(at, 2, quoted);
    return "error " + std::to_string(error) + (message.empty() ? "" : ": " + message);
}

// The full path of the file, so that the library loaded is the one checked: LoadLibraryA would
// look for a bare name in the program's folder before the current one.
std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) Fail(BadModule, "cannot resolve the gauge path '" + path + "'");
    return full;
}

std::string Hex(uint32_t value) {
    char text[16];
    wsprintfA(text, "0x%X", value);
    return text;
}

}  // namespace

GaugeModule LoadGaugeModule(const std::string& givenPath) {
    const std::string path = FullPath(givenPath);
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) Fail(BadModule, "no such gauge file: '" + path + "'");
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) Fail(BadModule, "'" + path + "' is a folder, not a gauge file");

    GaugeModule module;
    NoteGaugePath(path);
    // The system calls the library's entry routine as it loads it.
    DWORD error = 0;  // read at once: the checks after the routine may change the thread's last error
    module.library = CallGauge("the library's entry routine", GaugeCallKind::EntryRoutine, [&] {
        HMODULE library = LoadLibraryA(path.c_str());
        error = GetLastError();
        return library;
    });
    if (module.library == nullptr) {
        // The library was loaded and its entry routine called, which refused (returned FALSE), or
        // faulted where the system's loader caught it before the host saw it.
        if (error == ERROR_DLL_INIT_FAILED)
            Fail(BadModule, "the library's entry routine refused to attach '" + path + "' (it returned FALSE), step 0, load: " +
                                "LoadLibraryA failed (" + SystemMessage(error, path) + ")");
        // A fault the loader caught: Windows says ERROR_NOACCESS, Wine may hand back the exception's code.
        if (error == ERROR_NOACCESS || (error & 0xC0000000u) == 0xC0000000u)
            Fail(GaugeFault, "the library's entry routine failed at attach of '" + path + "', step 0, load: a fault inside it, " +
                                 "caught by the system's loader, failed LoadLibraryA (" + SystemMessage(error, path) + ")");
        Fail(BadModule, "cannot load '" + path + "' as a 32-bit Windows library (" + SystemMessage(error, path) + ")");
    }

    const std::string what = "'" + path + "' is not a gauge module: ";
    module.linkage = reinterpret_cast<const LinkageRecord*>(GetProcAddress(module.library, "Linkage"));
    module.importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(module.library, "ImportTable"));
    if (module.linkage == nullptr) Fail(BadModule, what + "it does not export 'Linkage'");
    if (module.importTable == nullptr) Fail(BadModule, what + "it does not export 'ImportTable'");
    if (module.linkage->moduleKind != GaugeModuleKind)
        Fail(BadModule, what + "Linkage names module kind " + Hex(module.linkage->moduleKind) + ", not 0x13");
    if (module.importTable->panelServicesId != PanelServicesId)
        Fail(BadModule, what + "ImportTable asks for table " + Hex(module.importTable->panelServicesId) +
                            ", not the panel services 0xF");
    module.gauge = module.linkage->gauges[0];
    if (module.gauge == nullptr) Fail(BadModule, what + "Linkage lists no gauge");
    if (module.gauge->version != GaugeHeaderVersion)
        Fail(BadModule, what + "gauge header version " + std::to_string(module.gauge->version) + ", not 610");
    if (module.gauge->elementList == nullptr || module.gauge->elementList[0] == nullptr)
        Fail(BadModule, what + "the gauge has no element list");
    if (!module.gauge->install || !module.gauge->kill || !module.linkage->startup || !module.linkage->shutdown)
        Fail(BadModule, what + "a start-up, shutdown, install or kill routine is missing");
    return module;
}

void UnloadGaugeModule(GaugeModule& module) {
    // The system calls the library's entry routine again as it frees it.
    if (module.library != nullptr)
        CallGauge("the library's detach routine", GaugeCallKind::EntryRoutine, [&] { return FreeLibrary(module.library); });
    module = GaugeModule{};
}
