// Names for the members of an order named by an enumeration (face/face_order.h: the face's
// children, its buttons), written as {member, name} pairs and turned at compile time into a list
// indexed by the member. A member named twice, or not at all, refuses to compile.
// Reads: the pairs it is given. Writes: nothing.
#pragma once
#include <array>

template <typename Member>
struct MemberName {
    Member member;
    const char* name;
};

// Not constant expressions: reached while compiling the names, each stops the compile by its name.
void ANameForNoMemberOfTheOrder();
void AMemberNamedTwice();
void AMemberWithoutAName();

// names[member] for each of the Count members.
template <int Count, typename Member, std::size_t Pairs>
consteval std::array<const char*, Count> NamesByMember(const MemberName<Member> (&pairs)[Pairs]) {
    std::array<const char*, Count> names{};
    for (const MemberName<Member>& pair : pairs) {
        if (pair.member < 0 || pair.member >= Count) ANameForNoMemberOfTheOrder();
        if (names[pair.member] != nullptr) AMemberNamedTwice();
        names[pair.member] = pair.name;
    }
    for (const char* name : names)
        if (name == nullptr) AMemberWithoutAName();
    return names;
}
