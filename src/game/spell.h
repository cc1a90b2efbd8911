#pragma once
// What the level needs of a spell and of a highlighter. The spells themselves live in their own
// files; the level only drives them through these interfaces.
#include <cstdint>
#include <string>

namespace Zem {

enum SpellState : int32_t {
    SPELL_INVALID = -1,
    SPELL_IDLE = 0,
    SPELL_WAITING = 1,
    SPELL_ACTIVE = 2,
    SPELL_COOLDOWN = 3
};
enum SpellAction : int32_t {
    SPELL_ACTION_FAIL = 0,
    SPELL_ACTION_ACTIVATE = 1,
    SPELL_ACTION_CLICK = 2,
    SPELL_ACTION_CANCEL = 3
};

class Spell {
public:
    virtual bool isActive() const = 0;
    virtual void activate() = 0;
    virtual void update(float now, float delta) = 0;
    // Whether the click was used.
    virtual bool click(int32_t location) = 0;
    virtual std::string name() const = 0;
    // The SPELL_ state; writes the progress (0..1) where the spell has one.
    virtual int32_t state(float* progress) const = 0;
    virtual void cancel(bool immediately) = 0;

protected:
    ~Spell() = default;
};

// A targeting spell that owns the table highlights while it waits for its target.
class Highlighter {
public:
    virtual void refresh() = 0;

protected:
    ~Highlighter() = default;
};

}  // namespace Zem
