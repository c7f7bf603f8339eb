// The fake host as other tests rely on it: what each slot records, answers and writes, and what
// Uninstall puts back, and a relay passing calls on. Driven through the module's own host-service
// calls, and through the table of a second import-table record.
// Reads and writes: ImportTable, BackgroundElement's image record, the text elements' buffers
// (put back by ModuleStateGuard), a local import-table record and local ModuleVars.
#include <gtest/gtest.h>

#include <vector>
#include "face/face.h"
#include "host/host_services.h"
#include "module/gauge_records.h"
#include "tests/support/fake_host.h"
#include "tests/support/module_state.h"
#include "tests/support/packed_field.h"

namespace {

// Turns a pointer into the integer form in which the fake host records arguments.
uintptr_t Word(const void* address) { return reinterpret_cast<uintptr_t>(address); }

TEST(FakeHost, RecordsEachSlotWithItsArgumentsAndAnswersWithItsOwnResult) {
    FakeHost host;
    // Install points the module's ImportTable at the fake's table, so the module's own service
    // calls land in it.
    host.Install();
    ElementHeader* root = &BackgroundElement.header;
    int32_t size[2] = {};
    // The variable starts at 0.0, and this host is given no value for it.
    ModuleVar variable{AircraftLatitudeVar, {}, 0.0, {}};

    struct Expected { uint32_t result; int slot; std::vector<uintptr_t> arguments; };
    // Each row makes its call as it is built, and aggregate elements are initialized in order, so
    // the row order is the order in which calls are recorded. Each row also gives the slot the
    // call must land in and its arguments as recorded.
    const Expected expected[] = {
        {CallElementService(QueryElementsSlot, root), 24, {Word(root)}},
        {CallElementService(InstallElementsSlot, root, 77), 25, {Word(root), 77}},
        {CallElementService(GenerateElementsSlot, root, 5), 28, {Word(root), 5}},
        {CallMouseMapService(InstallMouseMapSlot, MouseRectTable, &GaugeHeader, size), 32,
         {Word(MouseRectTable), Word(&GaugeHeader), Word(size)}},
        {CallMouseMapService(UnregisterMouseMapSlot, MouseRectTable, &GaugeHeader), 34,
         {Word(MouseRectTable), Word(&GaugeHeader)}},
        {CallMouseEventService(), 36, {0x10000, 0}},
        {FetchVariable(&variable), 40, {Word(&variable)}},
    };
    // Checking the count first keeps the loop from indexing past the recorded calls.
    ASSERT_EQ(host.calls.size(), std::size(expected));
    for (size_t i = 0; i < host.calls.size(); ++i) {
        EXPECT_EQ(host.calls[i].slot, expected[i].slot) << "call " << i;
        EXPECT_EQ(host.calls[i].arguments, expected[i].arguments) << "slot " << expected[i].slot;
        // Each slot answers with its own fixed result, so the value a wrapper returns shows which
        // slot produced it.
        EXPECT_EQ(expected[i].result, FakeHostResult(expected[i].slot)) << "slot " << expected[i].slot;
    }
}

TEST(FakeHost, FillsInTheImageRecordAndVariablesAndPutsTheTableBack) {
    // Both values are saved before any fake host exists, to check that they are put back once it
    // is gone.
    HostServiceSlot* const tableBefore = ImportTable.panelServices;
    HostImageRecord* const imageBefore = BackgroundElement.imageRecord;
    {
        FakeHost host;
        // Only latitude is given a value. Heading is fetched below with no value listed.
        host.variableValues[AircraftLatitudeVar] = 5551156.0;
        host.Install();
        ModuleVar listed{AircraftLatitudeVar, {}, 0.0, {}};
        ModuleVar unlisted{AircraftHeadingVar, {}, 12.5, {}};
        double seenInsideTheCall = 0.0;
        // The hook runs for every recorded call but samples listed.value only on the fetch slot.
        host.hook = [&](const FakeHostCall& call) {
            if (call.slot == FetchVariableSlot) seenInsideTheCall = listed.value;
        };

        // Installing the elements makes the fake fill in the background's image record.
        CallElementService(InstallElementsSlot, &BackgroundElement.header, 0);
        FetchVariable(&listed);
        FetchVariable(&unlisted);

        ASSERT_NE(Copied(BackgroundElement.imageRecord), nullptr);
        EXPECT_EQ(BackgroundElement.imageRecord->width, 125);
        EXPECT_EQ(BackgroundElement.imageRecord->height, 109);
        EXPECT_EQ(Copied(listed.value), 5551156.0);
        EXPECT_EQ(seenInsideTheCall, 5551156.0) << "the hook runs after the slot's effect";
        EXPECT_EQ(Copied(unlisted.value), 12.5) << "a variable without a value is left alone";
    }
    // These are read after the block has closed, so they check what the fake host restores when it
    // goes.
    EXPECT_EQ(ImportTable.panelServices, tableBefore);
    EXPECT_EQ(Copied(BackgroundElement.imageRecord), imageBefore);
}

// As the tests of the loaded module use it: installed into another import-table record, lending
// the text elements their buffers, with a relay in front that passes every call on.
TEST(FakeHost, LendsTheTextBuffersAndARelayPassesCallsOnToTheTableBehindIt) {
    // The guard puts the text buffers back when the test leaves, even when an ASSERT ends it
    // early.
    ModuleStateGuard restored;
    // This record starts with a null table. It is separate from the module's ImportTable.
    ImportTableRecord otherRecord{PanelServicesId, nullptr, 0, 0};
    char* const buffersBefore[5] = {TextElements[0]->textBuffer, TextElements[1]->textBuffer,
                                    TextElements[2]->textBuffer, TextElements[3]->textBuffer,
                                    TextElements[4]->textBuffer};
    HostServiceSlot* const tableBefore = ImportTable.panelServices;
    {
        FakeHost host;
        host.lendsTextBuffers = true;
        host.variableValues[AircraftHeadingVar] = 1.5;
        host.Install(otherRecord);
        FakeHost relay;
        relay.passesOn = true;
        // The relay is installed second over the same record, so a call through the record reaches
        // the relay first. Because passesOn is set, the relay hands each call on to the host's
        // table behind it.
        relay.Install(otherRecord);
        EXPECT_EQ(ImportTable.panelServices, tableBefore) << "the module's own record is not touched";

        using InstallElements = uint32_t(__stdcall*)(ElementHeader*, uint32_t);
        using Fetch = uint32_t(__stdcall*)(ModuleVar*);
        ModuleVar heading{AircraftHeadingVar, {}, 0.0, {}};
        // Each call is made straight through the record's table by slot index, using the __stdcall
        // signatures. The result that comes back must be the host's own.
        EXPECT_EQ(reinterpret_cast<InstallElements>(otherRecord.panelServices[InstallElementsSlot])(
                      &BackgroundElement.header, 9),
                  FakeHostResult(InstallElementsSlot));
        EXPECT_EQ(reinterpret_cast<Fetch>(otherRecord.panelServices[FetchVariableSlot])(&heading),
                  FakeHostResult(FetchVariableSlot));

        // Both record slots 25 and 40, showing that each call passed through the relay and on to
        // the host.
        EXPECT_EQ(relay.Slots(), (std::vector<int>{25, 40}));
        EXPECT_EQ(host.Slots(), (std::vector<int>{25, 40}));
        EXPECT_EQ(host.calls[0].arguments, (std::vector<uintptr_t>{Word(&BackgroundElement.header), 9}));
        EXPECT_EQ(Copied(heading.value), 1.5);
        // The image record and the five text buffers are the host's own, because the host was
        // installed with lendsTextBuffers set.
        EXPECT_EQ(Copied(BackgroundElement.imageRecord), &host.backgroundImage);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Copied(TextElements[i]->textBuffer), host.textBuffers[i].data()) << "text element " << i;

        // Uninstalling the relay puts back the table it replaced, which is the host's.
        relay.Uninstall();
        EXPECT_EQ(otherRecord.panelServices, host.table);
    }
    // Once the host is gone, the record's table is null again and each buffer is back to the one
    // saved before.
    EXPECT_EQ(otherRecord.panelServices, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Copied(TextElements[i]->textBuffer), buffersBefore[i]) << "text element " << i;
}

}  // namespace
