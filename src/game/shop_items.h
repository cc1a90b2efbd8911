#pragma once
// The shop items a level holds: the shoes (waiter speed), the lightning rod (Rollo's jump) and one
// cool-down item per player spell. The scripts push rank and value together; what a rank means is
// theirs to decide. Until a rank arrives (rank -1) the reads log and use the default value.
#include <cstdint>
#include <string>

#include "game/shop_item.h"

namespace Zem {

class Level;

// Rank, value and name, shared by every item.
class BazaarItem : public MidnightBazaarItem {
public:
    void reset() override;
    void setRank(int32_t rank, float value) override;
    int32_t getRank(int32_t* rank, float* value) override;
    float value() override { return value_; }
    std::string name() const override { return name_; }

protected:
    BazaarItem(std::string name, float defaultValue) : name_(std::move(name)), defaultValue_(defaultValue) { reset(); }
    ~BazaarItem() = default;
    // Logs "Error: Item %s is not initialized" while no rank has been pushed.
    void checkInitialized() const;

    int32_t rank_ = -1;
    float value_ = 0.0f;
    std::string name_;
    float defaultValue_;
};

class MidnightBazaarShoes final : public BazaarItem {
public:
    explicit MidnightBazaarShoes(Level& level) : BazaarItem("shoes", 1.0f), level_(level) {}
    // Cancels a running speed spell (no cool-down) and sets the waiter to the new shoes speed.
    void setRank(int32_t rank, float value) override;
    // value x SPELL_SPEED_NORMAL: the waiter's speed without the speed spell.
    virtual float speed();

private:
    Level& level_;
};

class MidnightBazaarLightningRod final : public BazaarItem {
public:
    MidnightBazaarLightningRod() : BazaarItem("lightning_rod", 0.0f) {}
};

// Value = cool-down length in seconds of the spell of the same name; for "patience", the size of
// the patience spell's bonus.
class MidnightBazaarCooldown final : public BazaarItem {
public:
    MidnightBazaarCooldown() : BazaarItem("undefined", 1.0f) {}
    // Naming also resets the item.
    void setName(const std::string& name);
    float value() override;
};

// The seven items of a level, registered with it in list order: shoes, lightning_rod, patience,
// raincheck, speed, tableswap, zombify.
class LevelShopItems {
public:
    explicit LevelShopItems(Level& level);
    LevelShopItems(const LevelShopItems&) = delete;
    LevelShopItems& operator=(const LevelShopItems&) = delete;

    MidnightBazaarShoes shoes;
    MidnightBazaarLightningRod lightningRod;
    MidnightBazaarCooldown patience;
    MidnightBazaarCooldown raincheck;
    MidnightBazaarCooldown speed;
    MidnightBazaarCooldown tableswap;
    MidnightBazaarCooldown zombify;
};

}  // namespace Zem
