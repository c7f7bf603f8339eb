// The one list of service slots (host/host_services.h), through which the module calls and from
// which the fake host, the stand-in host and the panel host fill their tables, held to the host's
// own numbering: each slot the gauge calls, by its number, with the number of 32-bit words the
// gauge passes to it.
// Reads: the list. Writes: nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_services.h"

namespace {

TEST(HostServiceSlots, EachSlotHasTheHostsNumberAndArguments) {
    std::vector<std::string> listed;
    ForEachHostService([&]<HostServiceNumber Slot, typename... Arguments>(HostService<Slot, Arguments...>) {
        listed.push_back(std::to_string(Slot) + " with " + std::to_string(sizeof...(Arguments)));
    });
    const std::vector<std::string> host = {
        "24 with 1",  // query the element list: the root
        "25 with 2",  // install it: the root, the install argument
        "26 with 1",  // initialize
        "27 with 1",  // update
        "28 with 2",  // generate: the root, the generate argument
        "29 with 1",  // draw
        "31 with 1",  // kill
        "32 with 3",  // install the mouse map: the list, the gauge header, the background's size
        "33 with 2",  // register it
        "34 with 2",  // unregister it
        "36 with 2",  // the mouse event: 0x10000, 0
        "40 with 1",  // fetch a variable: its ModuleVar
    };
    EXPECT_EQ(listed, host);
    EXPECT_EQ(HostSlotCount, 41) << "a table reaching slot 40";
}

}  // namespace
