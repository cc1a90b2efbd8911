#pragma once
// What the level needs of a shop item. Rank -1 means the scripts have not pushed one yet.
#include <cstdint>
#include <string>

namespace Zem {

class MidnightBazaarItem {
public:
    virtual void reset() = 0;
    virtual void setRank(int32_t rank, float value) = 0;
    virtual int32_t getRank(int32_t* rank, float* value) = 0;
    virtual float value() = 0;
    virtual std::string name() const = 0;

protected:
    ~MidnightBazaarItem() = default;
};

}  // namespace Zem
