// Guarded text buffers: [inaccessible page][guard | text and terminator | guard to the page's end][inaccessible page].
#include "panelhost/text_buffers.h"

#include <windows.h>


#include "panelhost/failure.h"
#include "stand_in_host/text_guards.h"

namespace {

// The committed span is rounded up to whole pages of this size, because protection applies per
// page.
constexpr size_t PageSize = 4096;
// Size of the guard before the text. The guard after is at least this long and runs on to the end
// of the last committed page.
constexpr size_t GuardBytes = 256;
constexpr unsigned char GuardByte = 0xFD;
// A fixed table rather than a heap container, so that DescribeTextBufferFault can read it from the
// fault filter.
constexpr int MaxTextBuffers = 64;

struct TextBufferSpan {
    char* reserved;   // the whole reservation, inaccessible pages included
    size_t reservedSize;
    char* guarded;    // the committed pages: the guard before, the text, the guard after
    size_t guardedSize;
    char* text;
    size_t length;    // the text and its terminator
    int elementIndex;
};

TextBufferSpan Spans[MaxTextBuffers];
volatile LONG SpanCount = 0;

// The guard before is the first GuardBytes of the committed span. The text follows, and the guard
// after is whatever remains of the span.
GuardedText Guards(const TextBufferSpan& span) {
    return {reinterpret_cast<unsigned char*>(span.guarded), GuardBytes, span.length,
            span.guardedSize - GuardBytes - span.length};
}

void WriteBufferName(const TextBufferSpan& span, char* message) {
    wsprintfA(message, "the text buffer of element %d (%lu characters and a terminator)", span.elementIndex,
              static_cast<unsigned long>(span.length - 1));
}

}  // namespace

// For length 11, guardedSize = (256+11+256+4095)/4096*4096 = 4096, and reservedSize = 12288. That
// leaves an after-guard of 4096-256-11 = 3829 bytes.
char* AllocateTextBuffer(size_t length, int elementIndex) {
    if (SpanCount == MaxTextBuffers) Fail(ContractBroken, "the gauge has more than 64 text elements, which this host does not guard");
    TextBufferSpan span{};
    span.guardedSize = (GuardBytes + length + GuardBytes + PageSize - 1) / PageSize * PageSize;
    span.reservedSize = PageSize + span.guardedSize + PageSize;
    span.reserved = static_cast<char*>(VirtualAlloc(nullptr, span.reservedSize, MEM_RESERVE, PAGE_NOACCESS));
    span.guarded = span.reserved == nullptr ? nullptr
                   : static_cast<char*>(VirtualAlloc(span.reserved + PageSize, span.guardedSize, MEM_COMMIT, PAGE_READWRITE));
    if (span.guarded == nullptr) Fail(ContractBroken, "cannot allocate a text buffer");
    span.text = span.guarded + GuardBytes;
    span.length = length;
    span.elementIndex = elementIndex;
    // The guards are filled before the buffer is handed out, so every byte differing from
    // GuardByte at a check was written by the gauge.
    FillGuards(Guards(span), GuardByte);
    // The entry is stored before the count grows, so a reader that goes by SpanCount, such as the
    // fault filter, never reaches an entry that is not yet filled in.
    Spans[SpanCount] = span;
    InterlockedIncrement(&SpanCount);
    return span.text;
}

// Looks at every guard byte of a buffer before it builds any message: the farthest written on each side.
void CheckTextBuffers(const std::string& afterWhat) {
    // Fail ends the session, so only the first damaged buffer in allocation order is reported.
    for (LONG i = 0; i < SpanCount; ++i) {
        const TextBufferSpan& span = Spans[i];
        const GuardDamage damage = FindGuardDamage(Guards(span), GuardByte);
        const size_t before = damage.before, after = damage.after;
        if (before == 0 && after == 0) continue;
        char buffer[128];
        WriteBufferName(span, buffer);
        // When both sides were written, the report names the distance before the start.
        const size_t distance = before != 0 ? before : after;
        Fail(ContractBroken, "text buffer overrun after " + afterWhat + ": " + buffer + " was written as far as " +
                                 std::to_string(distance) + (distance == 1 ? " byte " : " bytes ") +
                                 (before != 0 ? "before its start" : "past its terminator"));
    }
}

void FreeTextBuffers() {
    // MEM_RELEASE with size 0 frees each whole reservation, the inaccessible pages included.
    // Resetting the count lets the next install reuse the table from entry 0.
    for (LONG i = 0; i < SpanCount; ++i) VirtualFree(Spans[i].reserved, 0, MEM_RELEASE);
    SpanCount = 0;
}

bool DescribeTextBufferFault(uintptr_t address, char* message, int size) {
    // The count is clamped so that indexing never passes the table, whatever value the filter
    // reads.
    const LONG count = SpanCount < MaxTextBuffers ? SpanCount : MaxTextBuffers;
    for (LONG i = 0; i < count; ++i) {
        const TextBufferSpan& span = Spans[i];
        const auto start = reinterpret_cast<uintptr_t>(span.reserved);
        // Written as a difference so that start + reservedSize is never formed. A match covers the
        // guards too, but a write there would not have faulted.
        if (address < start || address - start >= span.reservedSize) continue;
        char name[128];
        WriteBufferName(span, name);
        const auto text = reinterpret_cast<uintptr_t>(span.text);
        // Distances past the end are measured from the terminator: an address one byte beyond it
        // reports 1 byte.
        const auto terminator = text + span.length - 1;
        char line[256];
        if (address < text)
            wsprintfA(line, "%s was written %lu bytes before its start, in the inaccessible page before its guard",
                      name, static_cast<unsigned long>(text - address));
        else
            wsprintfA(line, "%s was written %lu bytes past its terminator, in the inaccessible page after its guard",
                      name, static_cast<unsigned long>(address - terminator));
        // lstrcpynA copies at most size-1 characters and always terminates, so a small message
        // buffer gets a shortened line.
        lstrcpynA(message, line, size);
        return true;
    }
    return false;
}
