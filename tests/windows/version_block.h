// A module's version block read as the system lays it out: a tree of nodes, each a 16-bit length,
// a 16-bit value length, a 16-bit type (1 text, 0 binary), a zero-terminated UTF-16 key and,
// each on a 32-bit boundary, the value and the children. VS_VERSION_INFO holds the fixed file
// information; its child StringFileInfo holds one table a language and code page, whose
// children are the strings, key and value; VarFileInfo holds the Translation words.
// Reads: the bytes of the block handed in. Writes: nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct VersionNode {
    std::string key;                   // keys and texts are ASCII here; any other character reads '?'
    uint16_t type = 0;
    std::string text;                  // a text value, without its terminator
    std::vector<uint8_t> bytes;        // a binary value
    std::vector<VersionNode> children;

    const VersionNode* Child(const std::string& name) const {
        for (const VersionNode& child : children)
            if (child.key == name) return &child;
        return nullptr;
    }
};

// Reads the node at offset at of block (size bytes); problem names where the layout breaks, and
// then the node is only partly read.
inline VersionNode ReadVersionNode(const uint8_t* block, size_t size, size_t at, std::string& problem) {
    VersionNode node;
    auto word = [&](size_t offset) {
        uint16_t value;
        std::memcpy(&value, block + offset, 2);
        return value;
    };
    auto aligned = [](size_t offset) { return (offset + 3) & ~size_t{3}; };
    if (at + 6 > size) {
        problem = "a node at " + std::to_string(at) + " past the block's end";
        return node;
    }
    const size_t length = word(at), valueLength = word(at + 2);
    node.type = word(at + 4);
    const size_t end = at + length;
    if (length < 6 || end > size) {
        problem = "a node at " + std::to_string(at) + " of length " + std::to_string(length) + " in a block of " +
                  std::to_string(size);
        return node;
    }
    auto readText = [&](size_t& offset, size_t limit) {
        std::string text;
        while (offset + 2 <= limit && word(offset) != 0) {
            const uint16_t unit = word(offset);
            text += unit < 0x80 ? static_cast<char>(unit) : '?';
            offset += 2;
        }
        return text;
    };
    size_t offset = at + 6;
    node.key = readText(offset, end);
    const size_t valueStart = aligned(offset + 2);
    const size_t valueBytes = node.type == 1 ? 2 * valueLength : valueLength;
    if (valueStart + valueBytes > end) {
        problem = "the value of " + node.key + " runs past its node";
        return node;
    }
    if (node.type == 1) {
        size_t text = valueStart;
        node.text = readText(text, valueStart + valueBytes);
    } else {
        node.bytes.assign(block + valueStart, block + valueStart + valueBytes);
    }
    for (size_t child = aligned(valueStart + valueBytes); child < end && problem.empty();) {
        node.children.push_back(ReadVersionNode(block, end, child, problem));
        child = aligned(child + word(child));
    }
    if (!problem.empty()) problem = node.key + ": " + problem;
    return node;
}
