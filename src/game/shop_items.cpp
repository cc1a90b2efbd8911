/*
 * Keeps the rank and value of the shop items, falls back to a default value until the scripts push
 * one, and registers the items with the level. A new shoes rank acts on the waiter at once, while
 * the other items only store theirs until it is read.
 */
#include "game/shop_items.h"

#include "base/log.h"
#include "game/level.h"
#include "game/tuning.h"

namespace Zem {

void BazaarItem::reset() {
    rank_ = -1;
    value_ = defaultValue_;
}

void BazaarItem::setRank(int32_t rank, float value) {
    rank_ = rank;
    value_ = value;
}

// Either pointer may be null; the rank is returned as well.
int32_t BazaarItem::getRank(int32_t* rank, float* value) {
    checkInitialized();
    if (rank) *rank = rank_;
    if (value) *value = value_;
    return rank_;
}

void BazaarItem::checkInitialized() const {
    if (rank_ == -1) logFormat("Error: Item %s is not initialized", name_.c_str());
}

void MidnightBazaarShoes::setRank(int32_t rank, float value) {
    BazaarItem::setRank(rank, value);
    level_.cancelSpell("speed");
    // Set after the cancel, so the new shoes speed is what stands on return.
    level_.state().waiter.speed = speed();
}

float MidnightBazaarShoes::speed() {
    checkInitialized();
    return value_ * tuning().spellSpeedNormal;
}

void MidnightBazaarCooldown::setName(const std::string& name) {
    name_ = name;
    reset();
}

float MidnightBazaarCooldown::value() {
    checkInitialized();
    return value_;
}

// The level's list keeps bare pointers to these members, so this object must outlive every use of
// that list.
LevelShopItems::LevelShopItems(Level& level) : shoes(level) {
    patience.setName("patience");
    raincheck.setName("raincheck");
    speed.setName("speed");
    tableswap.setName("tableswap");
    zombify.setName("zombify");
    for (MidnightBazaarItem* item :
         {static_cast<MidnightBazaarItem*>(&shoes), static_cast<MidnightBazaarItem*>(&lightningRod),
          static_cast<MidnightBazaarItem*>(&patience), static_cast<MidnightBazaarItem*>(&raincheck),
          static_cast<MidnightBazaarItem*>(&speed), static_cast<MidnightBazaarItem*>(&tableswap),
          static_cast<MidnightBazaarItem*>(&zombify)})
        level.state().items.push_back(item);
}

}  // namespace Zem
