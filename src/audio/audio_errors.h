#pragma once
// Error reporting shared by the effect and music code.
namespace Zem {

// Reads (and so clears) the OpenAL error state. A pending error is logged as
// "Audio Error: <step> failed code <hex>" and gives false.
bool checkALError(const char* step = nullptr);

// The text for a vorbisfile result code.
const char* oggErrorText(int code);

}  // namespace Zem
