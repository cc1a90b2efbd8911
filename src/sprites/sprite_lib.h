#pragma once
// The `sprite` script library: sprites of the SpriteManager by id, six constants and the event
// filter of EVENT_TYPE_SPRITE_CYCLE ("i", the tag). An id without a sprite gives no results
// (nil from addPhase) and leaves the other arguments unread.

namespace Zem {

struct LibraryDescriptor;

extern const LibraryDescriptor spriteLibrary;

}  // namespace Zem
