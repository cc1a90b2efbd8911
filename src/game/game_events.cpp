/*
 * Spells out the events that have a filter signature as pairs of number and signature, in
 * ascending order of number.
 */
#include "game/game_events.h"

namespace Zem {

// Event 301 has no row because its signature is null. Too many rows would not compile; too few
// would leave zeroed ones at the end.
const GameEventSignature gameEventSignatures[GAME_EVENT_FILTER_COUNT] = {
    {100, "si"}, {150, "iiis"}, {151, "i"},  {200, "ii"},   {201, "isifii"}, {202, "iiisfi"}, {203, "i"},
    {204, "i"},  {205, "i"},    {206, ""},   {207, ""},     {208, "ss"},     {300, "i"},      {302, "i"},
    {400, "ii"}, {401, "ii"},   {402, "ii"}, {403, "ii"},   {404, "i"},      {405, "i"},      {406, "i"},
    {407, "i"},  {410, "iii"},  {411, "i"},  {500, "s"},    {501, "s"},      {600, ""},       {601, "i"},
    {602, "i"},  {603, "i"},    {604, "i"},  {700, "iiif"}, {750, "ii"},     {801, "siiii"},  {803, "iii"},
    {804, "i"},  {805, "iii"},  {806, "i"},  {807, "ii"},   {808, ""},       {809, "ss"},     {810, ""},
    {900, "i"},  {901, "i"},
};

}  // namespace Zem
