#pragma once
// The "audio" script library: sound effects, music and volumes of the AudioManager, and
// EVENT_TYPE_SOUND_PLAYED (-301, the play id) with its event filter. Its owner is an
// OwnerSlot<AudioManager> (script/script_libraries.h); without a manager in it every function does
// nothing and gives 0, false or nothing.

namespace Zem {

struct LibraryDescriptor;

extern const LibraryDescriptor audioLibrary;

}  // namespace Zem
