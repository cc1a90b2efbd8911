#pragma once
// Lua event filters: the translators between an event's data record and Lua values, one per event
// id, kept in one process-wide table. A filter's signature has one letter per record field:
//   "i" int32_t, "u" uint32_t, "f" float, "d" double, "s" std::string.
// Other letters take no space and push nothing; a filter whose signature has one is refused at
// registration.
//
// Record layout: fields in signature order, each at the next offset that suits its type, the size
// rounded up to the largest such alignment - exactly what the compiler does for a plain struct
// with those members. So a C++ sender of "iiisfi" writes
//     struct { int32_t a, b, c; std::string s; float f; int32_t g; } record{...};
// and may check it with static_assert(sizeof(record) == luaRecordSize("iiisfi")).
// (A string object needs its natural alignment; placing one at any other offset is undefined.)
#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

namespace Zem {

class ILuaEventFilter {
public:
    // Pushes the record's fields; returns the number of values pushed.
    virtual int pushArguments(lua_State* L, int32_t eventId, void* data) = 0;
    // Builds a record from the arguments of the current call: field k from argument k + 2
    // (argument 1 is the event id). Raises Lua's argument error on a missing or wrong argument.
    virtual void* createData(lua_State* L, int32_t eventId) = 0;
    // Destroys a record made by createData.
    virtual void releaseData(void* data) = 0;

protected:
    ~ILuaEventFilter() = default;
};

namespace LuaRecordLayout {
constexpr size_t sizeOf(char letter) {
    switch (letter) {
    case 'i':
    case 'u':
    case 'f': return 4;
    case 'd': return 8;
    case 's': return sizeof(std::string);
    default: return 0;
    }
}
constexpr size_t alignOf(char letter) {
    switch (letter) {
    case 'i':
    case 'u':
    case 'f': return 4;
    case 'd': return alignof(double);
    case 's': return alignof(std::string);
    default: return 1;
    }
}
constexpr size_t alignUp(size_t offset, size_t alignment) { return (offset + alignment - 1) / alignment * alignment; }

// The one walk over a record's fields: visit(letter, offset, position) for each letter that takes
// space, with the field's offset and the letter's position in the signature. A visit that gives
// false ends the walk at that field's offset; otherwise the walk gives the end of the last field.
template <typename Visit>
constexpr size_t forEachField(const char* signature, Visit&& visit) {
    size_t offset = 0;
    for (size_t position = 0; signature[position]; ++position) {
        const char letter = signature[position];
        if (sizeOf(letter) == 0) continue;
        offset = alignUp(offset, alignOf(letter));
        if (!visit(letter, offset, position)) return offset;
        offset += sizeOf(letter);
    }
    return offset;
}
}  // namespace LuaRecordLayout

// Offset of field `index` (counting the known letters only) of a record of this signature.
constexpr size_t luaFieldOffset(const char* signature, size_t index) {
    return LuaRecordLayout::forEachField(signature, [&index](char, size_t, size_t) { return index-- != 0; });
}

// Size in bytes of a record of this signature (0 for the empty signature).
constexpr size_t luaRecordSize(const char* signature) {
    size_t alignment = 1;
    const size_t end = LuaRecordLayout::forEachField(signature, [&alignment](char letter, size_t, size_t) {
        if (LuaRecordLayout::alignOf(letter) > alignment) alignment = LuaRecordLayout::alignOf(letter);
        return true;
    });
    return LuaRecordLayout::alignUp(end, alignment);
}

// The filter driven by a signature string. Library filters are static objects; the filters of
// long-lived owners are members of them. A filter leaves the table when it is destroyed.
class SimpleLuaEventFilter : public ILuaEventFilter {
public:
    SimpleLuaEventFilter() = default;
    // The signature must outlive the filter (a string literal).
    SimpleLuaEventFilter(int32_t eventId, const char* signature);
    ~SimpleLuaEventFilter();
    SimpleLuaEventFilter(const SimpleLuaEventFilter&) = delete;
    SimpleLuaEventFilter& operator=(const SimpleLuaEventFilter&) = delete;

    // True when registered already or now; false when another filter holds the id (it stays) or
    // the signature has a letter that is not a field type (logged).
    bool registerFilter();
    // When not yet registered: takes the id and signature, then registers. Once registered it
    // changes nothing and gives true.
    bool configureAndRegister(int32_t eventId, const char* signature);
    void unregisterFilter();

    int pushArguments(lua_State* L, int32_t eventId, void* data) override;
    void* createData(lua_State* L, int32_t eventId) override;
    void releaseData(void* data) override;

    bool registered() const { return registered_ != 0; }
    int32_t eventId() const { return eventId_; }
    const char* signature() const { return signature_; }
    uint32_t dataSize() const { return dataSize_; }

private:
    friend void clearLuaEventFilters();
    void destroyFields(char* record, size_t fieldCount);

    uint8_t registered_ = 0;
    int32_t eventId_ = 0;
    const char* signature_ = "";
    uint32_t dataSize_ = 0;
};

// The filter of the id, or none.
ILuaEventFilter* findFilter(int32_t eventId);
// Empties the table (start-up and shutdown); the filters it held count as unregistered again.
void clearLuaEventFilters();

// Sends an event built from the Lua arguments of the current call (argument 1 the id, then the
// fields), as core.sendEvent does; raises "ERROR: Unable to send event %d. Unknown type!" for an
// id without filter. The record is released after delivery, also when delivery raises an error.
int sendLuaEvent(lua_State* L);

}  // namespace Zem
