/*
 * Holds a sprite's animation phases and works out which frame to show at a given time. A phase has
 * frames, a rate, a repeat range and the names of possible successors. setPhase chooses the main
 * phase and follows the successors to the first one that plays and to the end of the chain;
 * currentFrame then moves renderPhase along from the clock and counts returns to the main phase. A
 * positive loops is the number of returns to play, 0 plays without end and -1 means finished.
 */
#include "sprites/sprite.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "script/event_manager.h"
#include "script/framework_events.h"
#include "sprites/sprite_manager.h"

namespace Zem {
namespace {

bool isSeparator(char c) { return c == ';' || c == ','; }

// The fraction for one addFrame coordinate: negative values are fractions already.
float toFraction(float value, float size) { return value < 0 ? -value : value / size; }

}  // namespace

Sprite::~Sprite() = default;

const std::vector<Sprite::Phase>& Sprite::Phases::list() const {
    static const std::vector<Phase> none;
    return shared_ ? *shared_ : none;
}

// Copy on write: a list that another sprite also holds is duplicated before it is changed. A
// reference taken from list() earlier may then point to the old copy.
std::vector<Sprite::Phase>& Sprite::Phases::own() {
    if (!shared_) {
        shared_ = std::make_shared<std::vector<Phase>>();
    } else if (shared_.use_count() > 1) {
        shared_ = std::make_shared<std::vector<Phase>>(*shared_);
    }
    return *shared_;
}

int Sprite::addPhase(const char* name, float fps, int mode, const char* next, int minRepeats, int maxRepeats) {
    if (!name) return -1;
    // Afterwards 0 <= minRepeats <= maxRepeats and maxRepeats >= 1. So 3 and 1 become 3 and 3,
    // while 0 and 0 become 0 and 1, a phase that is sometimes skipped.
    if (minRepeats < 0) minRepeats = 0;
    if (maxRepeats < minRepeats) maxRepeats = minRepeats;
    if (maxRepeats == 0) maxRepeats = 1;
    Phase added;
    added.name = name;
    added.fps = fps;
    added.mode = mode;
    added.next = next ? next : "";
    added.minRepeats = minRepeats;
    added.maxRepeats = maxRepeats;
    const int found = findPhase(name);
    if (found >= 0) {
        // The index stays valid for phases already in use, but the old frames are gone and must be
        // added again.
        phases.edit(static_cast<size_t>(found)) = std::move(added);
        return found;
    }
    phases.push_back(std::move(added));
    return static_cast<int>(phases.size()) - 1;
}

void Sprite::addFrame(int phaseIndex, const char* material, float fx, float fy, float fw, float fh, float px, float py,
                      bool flipX, bool flipY) {
    if (!validPhase(phaseIndex) || !material) return;
    float width = 1, height = 1;
    manager_.textureSize(material, width, height);
    Frame frame;
    frame.material = material;
    frame.materialSlot = manager_.materialSlot(frame.material);
    // In a texture 256 wide, fx 64 and fw 32 give 0.25 and 0.375, since fw is a width and not a
    // right edge. An fx of -0.5 means 0.5 at any texture size.
    frame.uLeft = toFraction(fx, width);
    frame.vTop = toFraction(fy, height);
    frame.uRight = toFraction(fw, width) + frame.uLeft;
    frame.vBottom = toFraction(fh, height) + frame.vTop;
    // The pivot is a fraction of the whole texture, not of the frame.
    frame.pivotX = toFraction(px, width);
    frame.pivotY = toFraction(py, height);
    frame.flipX = flipX;
    frame.flipY = flipY;
    phases.edit(static_cast<size_t>(phaseIndex)).frames.push_back(std::move(frame));
}

int Sprite::findPhase(const char* spec) const {
    if (!spec || !*spec) return -1;
    // Count the non-empty pieces, pick one, then look for the phase of exactly that name. The pick
    // always draws from rand(), a single name too, so the shared random sequence advances alike.
    int pieces = 0;
    for (const char* p = spec; *p;) {
        while (isSeparator(*p)) ++p;
        if (!*p) break;
        ++pieces;
        while (*p && !isSeparator(*p)) ++p;
    }
    if (pieces == 0) return -1;
    int pick = std::rand() % pieces;
    const char* begin = spec;
    size_t length = 0;
    for (const char* p = spec; *p;) {
        while (isSeparator(*p)) ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && !isSeparator(*p)) ++p;
        // The pick counts down over the pieces. In "run;;walk" there are two, and a pick of 1
        // passes "run" and stops at "walk".
        if (pick-- == 0) {
            begin = start;
            length = static_cast<size_t>(p - start);
            break;
        }
    }
    for (size_t i = 0; i < phases.size(); ++i) {
        const std::string& name = phases[i].name;
        if (name.size() == length && std::memcmp(name.data(), begin, length) == 0) return static_cast<int>(i);
    }
    return -1;
}

// False means that the phase was refused or drew 0 repeats. In the second case it is already the
// render phase, and the caller has to move on to a successor.
bool Sprite::setRenderPhase(int index) {
    if (!validPhase(index)) return false;
    const Phase& p = phases[static_cast<size_t>(index)];
    renderPhase = index;
    rate = p.fps == 0 ? 1.0f : p.fps;
    repeats = p.minRepeats;
    // The span of 0 .. INT_MAX repeats is 2^31: counted in 64 bits.
    if (p.maxRepeats != p.minRepeats)
        repeats += static_cast<int>(std::rand() % (int64_t{p.maxRepeats} - p.minRepeats + 1));
    return repeats != 0;
}

// newTag serves only the failure event below; on success it is not stored here.
bool Sprite::setPhase(int index, int newTag) {
    if (!validPhase(index)) return false;
    restartTiming();
    phase = index;
    // Each chain walk visits a phase at most once, so chains that loop without coming back to
    // the main phase end as well.
    visited_.assign(phases.size(), 0);
    visited_[static_cast<size_t>(index)] = 1;
    int tried = index;
    while (!setRenderPhase(tried)) {
        const int next = findPhase(phases[static_cast<size_t>(tried)].next.c_str());
        // No phase in the chain plays even once. The event goes out at once, because no cycle will
        // be played that could report its end.
        if (next == -1 || next == phase || visited_[static_cast<size_t>(next)]) {
            logFormat("WARNING: zero length animation phase %s", phases[static_cast<size_t>(phase)].name.c_str());
            if (newTag != 0) {
                SpriteCycleData data{newTag};
                sendEvent(EVENT_TYPE_SPRITE_CYCLE, &data);
            }
            return false;
        }
        visited_[static_cast<size_t>(next)] = 1;
        tried = next;
    }
    endPhase = tried;
    // A second walk, from the first phase that plays, finds the last one before the chain ends or
    // repeats. With A leading to B and B back to A, setting A gives endPhase B.
    visited_.assign(phases.size(), 0);
    visited_[static_cast<size_t>(phase)] = 1;
    visited_[static_cast<size_t>(endPhase)] = 1;
    for (;;) {
        const int next = findPhase(phases[static_cast<size_t>(endPhase)].next.c_str());
        if (next == -1 || next == phase || visited_[static_cast<size_t>(next)]) break;
        visited_[static_cast<size_t>(next)] = 1;
        endPhase = next;
    }
    return true;
}

void Sprite::restartTiming() {
    phaseStart = manager_.clock();
    cycleCount = 0;
    // A frozen sprite's freeze time moves along, so thaw() adds only the time since this restart.
    if (frozen) freezeTime = phaseStart;
}

void Sprite::show(bool on) {
    visible = on;
    if (on && renderPhase == -1 && !phases.empty()) setPhase(0, 0);
    // Timing restarts on hiding as well as on showing.
    restartTiming();
}

void Sprite::setSpeed(float fps) {
    // This rate holds until setRenderPhase next puts the phase's own rate in place.
    rate = fps;
    restartTiming();
}

void Sprite::freeze() {
    if (frozen) return;
    frozen = true;
    freezeTime = manager_.clock();
}

void Sprite::thaw() {
    if (!frozen) return;
    frozen = false;
    // The start moves by the time spent frozen. Begun at 10, frozen at 12 and thawed at 20, the
    // phase starts at 18 and is again 2 into its run.
    phaseStart += manager_.clock() - freezeTime;
}

Sprite* Sprite::clone() const {
    Sprite* copy = manager_.createSprite();
    // The frame data is shared until one of the sprites changes it.
    copy->phases = phases;
    copy->preScale = preScale;
    copy->rate = rate;
    return copy;
}

StageRect Sprite::stageCoords() const { return manager_.stageRect(placement_); }

// A finished sprite is in no phase. When spec lists several names, only the one drawn at random is
// compared.
bool Sprite::inPhase(const char* spec) const { return loops >= 0 && findPhase(spec) == phase; }

bool Sprite::inRenderPhase(const char* spec) const { return loops >= 0 && findPhase(spec) == renderPhase; }

const Sprite::Frame* Sprite::endFrame() const {
    const int index = endMode == CYCLE_FIRST_FRAME ? phase : endPhase;
    if (!validPhase(index)) return nullptr;
    const std::vector<Frame>& frames = phases[static_cast<size_t>(index)].frames;
    if (frames.empty()) return nullptr;
    return endMode == CYCLE_FIRST_FRAME ? &frames.front() : &frames.back();
}

const Sprite::Frame* Sprite::currentFrame(float now) {
    if (loops == -1) return endFrame();
    const Frame* frame = nullptr;
    // Each pass either finds the frame or moves on one phase, so a late call can cross several
    // phases.
    for (;;) {
        if (!validPhase(renderPhase)) return nullptr;
        const Phase& current = phases[static_cast<size_t>(renderPhase)];
        if (current.frames.empty()) return nullptr;
        const uint32_t n = static_cast<uint32_t>(current.frames.size());
        // A time before the phase began (a clock that went back) shows its first frame.
        const float elapsed = (now - phaseStart) * rate;
        uint32_t t = 0;
        // The limit as a float is 2^32; converting a value that large to uint32_t would be
        // undefined.
        if (elapsed >= 4294967295.0f) {
            t = 0xFFFFFFFFu;
        } else if (elapsed > 0) {
            t = static_cast<uint32_t>(elapsed);
        }
        uint32_t period, cycles, i;
        if (current.mode != CYCLE && n != 1) {
            // Forward and back without doubling the end frames: 4 frames give a period of 6 and
            // the order 0 1 2 3 2 1, where step 5 becomes 6 - 5 = 1. A single frame would give a
            // period of 0, hence the test above.
            period = 2 * n - 2;
            cycles = t / period;
            i = t % period;
            if (i >= n) i = period - i;
        } else {
            period = n;
            cycles = t / n;
            i = t % n;
        }
        if (cycles < static_cast<uint32_t>(repeats)) {
            frame = &current.frames[i];
            break;
        }
        // The render phase has played its repeats: on to its successor, from where it ended.
        const uint32_t played = static_cast<uint32_t>(repeats) * period;
        // The start moves by the time played, not to now, so the surplus counts for the next
        // phase. 4 frames played twice at rate 10 move it by 0.8.
        const float start = phaseStart + static_cast<float>(played) / rate;
        if (played != 0 && !(start > phaseStart)) {
            // The step is lost below the clock's resolution (or the rate is 0): start over now.
            phaseStart = now;
        } else {
            phaseStart = start;
        }
        int next = findPhase(current.next.c_str());
        // Without a successor the main phase plays again, which counts as a completed cycle.
        if (next == -1) next = phase;
        if (next == phase) ++cycleCount;
        if (!validPhase(next)) return nullptr;
        // The result can be ignored: a phase that drew 0 repeats is left on the next pass.
        setRenderPhase(next);
    }
    // Either branch takes loops out of the positive range, so the tag is queued once per run.
    if (loops > 0 && cycleCount >= loops) {
        if (endMode == CYCLE_CONTINUE) {
            loops = 0;
        } else {
            loops = -1;
            frame = endFrame();
        }
        if (tag != 0) manager_.queueCycleEvent(tag);
    }
    return frame;
}

}  // namespace Zem
