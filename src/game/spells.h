#pragma once
// The player's five spells and the Murga's attack. The level owns one of each (LevelSpells) and
// drives them through the Spell interface: activation from a spell task, the player's clicks while
// a spell is active, an update every frame while it is active or cooling down. Every step is
// reported as EVENT_TYPE_LEVEL_SPELL (801). A targeting spell owns the table highlights while it
// waits for its target.
#include <cstdint>
#include <deque>
#include <set>
#include <string>

#include "game/spell.h"
#include "script/event_handler.h"

namespace Zem {

class Level;

// State, deadline and cool-down common to the five spells the player casts. The level is bound on
// the first activation; until then cancelling does nothing.
class PlayerSpell : public Spell {
public:
    bool isActive() const override { return state_ == SPELL_WAITING || state_ == SPELL_ACTIVE; }
    void update(float now, float delta) override;
    std::string name() const override { return name_; }
    int32_t state(float* progress) const override;
    void cancel(bool immediately) override;

    // Length of the period now running (-1 until the first use).
    float period() const { return period_; }
    float deadline() const { return deadline_; }

protected:
    PlayerSpell(Level& home, std::string name) : home_(home), name_(std::move(name)) {}
    ~PlayerSpell() = default;

    void bindLevel() { level_ = &home_; }
    float now() const;
    // Seconds of the cool-down the spell starts after a valid target.
    virtual float cooldownLength() const = 0;
    void startCooldown(float length);
    void startCooldown() { startCooldown(cooldownLength()); }
    void sendSpell(int32_t action, int32_t first = -1, int32_t second = -1, int32_t flag = 0);
    // An invalid target: idle again, without a cool-down.
    void failed();
    // Whether the progress runs in this state (the cool-down; speed also while active).
    virtual bool showsProgress() const { return state_ == SPELL_COOLDOWN; }
    // What a cancel does beyond the state change, before and after 801 CANCEL.
    virtual void beforeCancelEvent() {}
    virtual void afterCancelEvent() {}

    Level& home_;
    Level* level_ = nullptr;
    std::string name_;
    int32_t state_ = SPELL_IDLE;
    float deadline_ = 0.0f;
    float period_ = -1.0f;
};

class SpellSpeed final : public PlayerSpell {
public:
    explicit SpellSpeed(Level& home) : PlayerSpell(home, "speed") {}
    void activate() override;
    void update(float now, float delta) override;
    bool click(int32_t) override { return false; }

private:
    float cooldownLength() const override;
    bool showsProgress() const override { return state_ == SPELL_COOLDOWN || state_ == SPELL_ACTIVE; }
    void beforeCancelEvent() override { backToShoesSpeed(); }
    void backToShoesSpeed();
};

// A spell that waits for a target and shows its choices through the table highlights meanwhile.
class TargetingSpell : public PlayerSpell, public Highlighter {
public:
    void activate() override;

protected:
    TargetingSpell(Level& home, std::string name) : PlayerSpell(home, std::move(name)) {}
    ~TargetingSpell() = default;
    // Takes the highlights over (standard highlights off) and shows its own.
    void installHighlighter();
    // Standard highlights on again, no spell highlighter.
    void giveHighlightsBack();
    // The end of a click on a target: on success the cooldown starts and the click is reported,
    // otherwise the spell fails; the highlights go back either way. Gives the click's result (true).
    bool finishClick(bool cast, int32_t table, int32_t queue);
    void afterCancelEvent() override { giveHighlightsBack(); }
};

class SpellZombify final : public TargetingSpell {
public:
    explicit SpellZombify(Level& home) : TargetingSpell(home, "zombify") {}
    bool click(int32_t location) override;
    void refresh() override;

private:
    float cooldownLength() const override;
};

class SpellPatience final : public TargetingSpell {
public:
    explicit SpellPatience(Level& home) : TargetingSpell(home, "patience") {}
    bool click(int32_t location) override;
    void refresh() override;

private:
    float cooldownLength() const override;
};

class SpellRainCheck final : public TargetingSpell {
public:
    explicit SpellRainCheck(Level& home) : TargetingSpell(home, "raincheck") {}
    bool click(int32_t location) override;
    void refresh() override;

private:
    float cooldownLength() const override;
};

class SpellTableSwap final : public TargetingSpell, public IEventHandler {
public:
    explicit SpellTableSwap(Level& home) : TargetingSpell(home, "tableswap") {}
    ~SpellTableSwap();
    void activate() override;
    bool click(int32_t location) override;
    void refresh() override;
    bool onEvent(int32_t eventId, void* data) override;
    int32_t firstTable() const { return firstTable_; }

private:
    float cooldownLength() const override;
    void beforeCancelEvent() override { unsubscribe(); }
    void subscribe();
    void unsubscribe();
    void swapFailed();
    void swap(int32_t second);

    int32_t firstTable_ = -1;
    bool subscribed_ = false;
};

enum MurgaState : int32_t { MURGA_IDLE = 0, MURGA_ENTERING = 1, MURGA_READY = 2, MURGA_ATTACK = 3, MURGA_LOOSES = 4 };

// The Murga's attack: started by the level when a scheduled Murga arrives. While it lasts the
// restaurant freezes, the frightened customers wait, and the waiter carries cures to the tables
// the Murga marked; the scripts report the Murga's landing and the end of its show (901).
class SpellMurga final : public Spell, public IEventHandler, public Highlighter {
public:
    static constexpr int32_t NOTHING_SAVED = 4;

    explicit SpellMurga(Level& home) : home_(home) {}
    ~SpellMurga();

    bool isActive() const override { return inProgress_ != 0; }
    void activate() override;
    void update(float now, float delta) override;
    bool click(int32_t location) override;
    std::string name() const override { return name_; }
    int32_t state(float* progress) const override;
    void cancel(bool immediately) override;
    bool onEvent(int32_t eventId, void* data) override;
    void refresh() override;

    int32_t murgaState() const { return murgaState_; }
    const std::string& targetType() const { return targetType_; }
    int32_t markedTablesLeft() const { return markedLeft_; }
    int32_t attackCounter() const { return attackCounter_; }
    float attackDeadline() const { return attackDeadline_; }

private:
    float now() const;
    void setMurgaState(int32_t state);
    void landed();
    void attacks();
    void cure(int32_t tableId);
    void saveHands();
    void restoreHands();
    void endAttack(int32_t gameEvent);

    Level& home_;
    Level* level_ = nullptr;
    uint8_t inProgress_ = 0;
    std::string name_ = "murga";
    int32_t murgaState_ = MURGA_IDLE;
    std::string targetType_;
    float attackDeadline_ = 0.0f;
    int32_t markedLeft_ = 0;
    int32_t attackCounter_ = 0;
    int32_t savedHands_[2] = {NOTHING_SAVED, NOTHING_SAVED};  // first hand, second hand
    std::deque<int32_t> clicks_;
    std::set<int32_t> frightened_;  // customers whose render and emotion this attack saved
};

// The six spells of a level, registered with it in list order: murga, speed, zombify, patience,
// tableswap, raincheck.
class LevelSpells {
public:
    explicit LevelSpells(Level& level);
    LevelSpells(const LevelSpells&) = delete;
    LevelSpells& operator=(const LevelSpells&) = delete;

    SpellMurga murga;
    SpellSpeed speed;
    SpellZombify zombify;
    SpellPatience patience;
    SpellTableSwap tableswap;
    SpellRainCheck raincheck;
};

}  // namespace Zem
