#pragma once
// The `sprite` script library: sprites of the SpriteManager by id, six constants and the event
// filter of EVENT_TYPE_SPRITE_CYCLE ("i", the tag). An id without a sprite gives no results
// (nil from addPhase) and leaves the other arguments unread. Its owner is an
// OwnerSlot<SpriteManager> (script/script_libraries.h); without a manager in it no id has a sprite.

namespace Zem {

struct LibraryDescriptor;

extern const LibraryDescriptor spriteLibrary;

}  // namespace Zem
