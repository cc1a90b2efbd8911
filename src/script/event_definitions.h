#pragma once
// The form every event list takes (script/framework_events.h, game/game_events.h): one line per
// event gives its name, id, data record, script signature and the script library whose table names
// it. From a list come the id enum, EventDefinition<id> (typed access to the record) and a table
// of rows (filters, Lua constants, the test formatter, the scripting reference check).
//
// A record's layout: its fields in signature order, each at the next offset that suits its type,
// the size rounded up to the largest such alignment - what the compiler does for a plain struct
// with those members. One letter per field:
//   "i" int32_t, "u" uint32_t, "f" float, "d" double, "s" std::string.
// ZEM_RECORD_FIELDS after a record names its fields and checks at compile time that their types
// and offsets are those its signature reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Zem {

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

// The signature letter of a field type; '?' for a type no signature can carry.
template <typename T>
constexpr char luaFieldLetter() {
    if constexpr (std::is_same_v<T, int32_t>) return 'i';
    if constexpr (std::is_same_v<T, uint32_t>) return 'u';
    if constexpr (std::is_same_v<T, float>) return 'f';
    if constexpr (std::is_same_v<T, double>) return 'd';
    if constexpr (std::is_same_v<T, std::string>) return 's';
    return '?';
}

constexpr bool sameText(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// The fields of a record, declared by ZEM_RECORD_FIELDS: their letters (the record's signature)
// and offsets. An event whose record has none does not compile.
template <typename Record>
struct RecordFields;

// The record of an event that carries nothing (its data is null).
struct NoRecord {};
template <>
struct RecordFields<NoRecord> {
    static constexpr char signature[] = "";
    static constexpr size_t offsets[] = {0};
    static constexpr size_t count = 0;
};

template <typename Record>
constexpr bool recordMatchesSignature() {
    using Fields = RecordFields<Record>;
    for (size_t k = 0; k < Fields::count; ++k) {
        if (Fields::signature[k] == '?' || Fields::offsets[k] != luaFieldOffset(Fields::signature, k)) return false;
    }
    if constexpr (std::is_same_v<Record, NoRecord>) return true;
    return sizeof(Record) == luaRecordSize(Fields::signature);
}

#define ZEM_RECORD_FIELD_LETTER(Record, field) ::Zem::luaFieldLetter<decltype(Record::field)>(),
#define ZEM_RECORD_FIELD_OFFSET(Record, field) offsetof(Record, field),
#define ZEM_RECORD_EACH_1(M, R, a) M(R, a)
#define ZEM_RECORD_EACH_2(M, R, a, ...) M(R, a) ZEM_RECORD_EACH_1(M, R, __VA_ARGS__)
#define ZEM_RECORD_EACH_3(M, R, a, ...) M(R, a) ZEM_RECORD_EACH_2(M, R, __VA_ARGS__)
#define ZEM_RECORD_EACH_4(M, R, a, ...) M(R, a) ZEM_RECORD_EACH_3(M, R, __VA_ARGS__)
#define ZEM_RECORD_EACH_5(M, R, a, ...) M(R, a) ZEM_RECORD_EACH_4(M, R, __VA_ARGS__)
#define ZEM_RECORD_EACH_6(M, R, a, ...) M(R, a) ZEM_RECORD_EACH_5(M, R, __VA_ARGS__)
#define ZEM_RECORD_PICK(_1, _2, _3, _4, _5, _6, NAME, ...) NAME
#define ZEM_RECORD_EACH(M, R, ...)                                                                           \
    ZEM_RECORD_PICK(__VA_ARGS__, ZEM_RECORD_EACH_6, ZEM_RECORD_EACH_5, ZEM_RECORD_EACH_4, ZEM_RECORD_EACH_3, \
                    ZEM_RECORD_EACH_2, ZEM_RECORD_EACH_1)                                                    \
    (M, R, __VA_ARGS__)

// Names every field of the record, in declaration order (at most six), at namespace Zem.
#define ZEM_RECORD_FIELDS(Record, ...)                                                                            \
    template <>                                                                                                   \
    struct RecordFields<Record> {                                                                                 \
        static constexpr char signature[] = {ZEM_RECORD_EACH(ZEM_RECORD_FIELD_LETTER, Record, __VA_ARGS__) '\0'}; \
        static constexpr size_t offsets[] = {ZEM_RECORD_EACH(ZEM_RECORD_FIELD_OFFSET, Record, __VA_ARGS__)};      \
        static constexpr size_t count = sizeof offsets / sizeof offsets[0];                                       \
    };                                                                                                            \
    static_assert(recordMatchesSignature<Record>(), #Record                                                       \
                  ": a field is missing from its list, of a type "                                                \
                  "no signature carries, or not where the signature reads it")

// What the lists define for every event. Specialised by ZEM_EVENT_DEFINITION for each id.
template <int32_t Id>
struct EventDefinition;

template <int32_t Id>
using EventRecord = typename EventDefinition<Id>::Record;

// The record of an event as its list defines it; the only place event data is cast. A consumer
// that handles several events alike names them all (eventData<KEY_PRESS, KEY_RELEASE>), which
// compiles only while they carry one record type.
template <int32_t Id, int32_t... AlikeIds>
const EventRecord<Id>& eventData(const void* data) {
    static_assert(!std::is_same_v<EventRecord<Id>, NoRecord>, "this event carries no record");
    static_assert((std::is_same_v<EventRecord<Id>, EventRecord<AlikeIds>> && ...),
                  "these events carry different records");
    return *static_cast<const EventRecord<Id>*>(data);
}

// One event as the rest of the program sees the lists.
struct EventRow {
    int32_t id;
    const char* name;             // "EVENT_TYPE_…"
    const char* signature;        // of its filter; null when the event has none
    const char* recordSignature;  // of its record, filter or not
    const char* library;          // the script library whose table names it; null when none does
};

constexpr const char* eventLibraryName(const char* library) { return sameText(library, "none") ? nullptr : library; }

// For a list's lines EVENT(NAME, id, Record, signature, library): signature nullptr when no filter
// carries the event, library `none` when no script library names it.
#define ZEM_EVENT_ENUMERATOR(NAME, id_, Record_, signature_, library_) EVENT_TYPE_##NAME = id_,
#define ZEM_EVENT_DEFINITION(NAME, id_, Record_, signature_, library_)                               \
    template <>                                                                                      \
    struct EventDefinition<id_> {                                                                    \
        using Record = Record_;                                                                      \
        static constexpr int32_t id = id_;                                                           \
        static constexpr const char* name = "EVENT_TYPE_" #NAME;                                     \
        static constexpr const char* signature = signature_;                                         \
    };                                                                                               \
    static_assert(recordMatchesSignature<Record_>() &&                                               \
                      (EventDefinition<id_>::signature == nullptr ||                                 \
                       sameText(EventDefinition<id_>::signature, RecordFields<Record_>::signature)), \
                  "EVENT_TYPE_" #NAME ": its record does not have the layout its signature reads");
#define ZEM_EVENT_ROW(NAME, id_, Record_, signature_, library_) \
    {id_, "EVENT_TYPE_" #NAME, signature_, RecordFields<Record_>::signature, eventLibraryName(#library_)},

}  // namespace Zem
