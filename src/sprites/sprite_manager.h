#pragma once
// Owner of every sprite. Once per frame (EVENT_TYPE_SPRITE_UPDATE) it advances the animations and draws the visible
// sprites in the scene of "MainCamera"; at frame end (EVENT_TYPE_SPRITE_EVENTS) it sends the queued cycle events.
//
// Drawing: the batched renderer (the default) draws the visible sprites back to front by depth,
// consecutive sprites of one material as one draw call from one dynamic vertex buffer, with a small
// shader program where the render system runs GLSL and the material is a plain texture (the
// fixed-function pipeline otherwise; software rasterizers spend most of a sprite frame in their
// emulation of it). The per-sprite renderer gives every sprite its own manual object and scene
// node on the fixed-function pipeline; it draws the same pixels and is kept as the reference the
// batched ones are checked against.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/singleton.h"
#include "script/event_handler.h"
#include "script/framework_events.h"
#include "sprites/sprite.h"

namespace Ogre {
class Camera;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace Zem {

class SpriteBatch;

class SpriteManager : public IEventHandler, public _Singleton<SpriteManager> {
public:
    enum class Renderer { Batched, BatchedFixedFunction, PerSprite };

    // Draws into the scene manager that holds the camera "MainCamera"; without one it only animates.
    explicit SpriteManager(Renderer renderer = Renderer::Batched);
    ~SpriteManager();

    // Seconds since the manager was made (engine time); every sprite time stamp uses it.
    float clock() const;
    // Replaces the clock itself (tests drive it by hand).
    void setTimeSource(std::function<float()> source);

    Sprite* createSprite();
    int registerSprite(Sprite* sprite);
    Sprite* getSprite(int id) const;
    void deleteSprite(Sprite* sprite);
    void freezeAll();
    void thawAll();

    bool onEvent(int32_t eventId, void* data) override;
    void update();
    void dispatchCycleEvents();
    void queueCycleEvent(int tag) { pendingCycleEvents_.push_back(tag); }

    // Pixel size of a material's first texture (loading the material); false (sizes untouched)
    // for an unknown material or one without a texture.
    bool textureSize(const std::string& material, float& width, float& height) const;
    // The entry for a material name in the draw-time cache.
    int materialSlot(const std::string& material);
    StageRect stageRect(const Sprite::Placement& placement) const;

    Renderer renderer() const { return renderer_; }
    size_t spriteCount() const { return sprites_.size(); }
    const std::vector<int>& pendingCycleEvents() const { return pendingCycleEvents_; }
    // Draw calls the batched renderer issued in the last update (0 for the per-sprite renderer).
    size_t batchCount() const;

private:
    struct MaterialSlot;
    struct ViewInfo;
    struct BlankEdges;

    ViewInfo view() const;
    MaterialSlot* resolve(int slot);
    void place(Sprite& sprite, const Sprite::Frame& frame, const MaterialSlot& material, const ViewInfo& view);
    const BlankEdges* blankEdges(const Sprite::Frame& frame, const MaterialSlot& material);
    void drawPerSprite(Sprite& sprite, const MaterialSlot& material);
    void destroySceneObjects(Sprite& sprite);

    Renderer renderer_;
    std::list<std::unique_ptr<Sprite>> sprites_;
    std::unordered_map<const Sprite*, std::list<std::unique_ptr<Sprite>>::iterator> positions_;
    std::map<int, Sprite*> spriteMap_;
    std::vector<Sprite*> byId_;  // the same by index, for the lookups of every script call
    std::vector<int> pendingCycleEvents_;
    std::vector<int> dispatching_;
    int nextId_ = 0;
    Ogre::SceneManager* scene_ = nullptr;
    Ogre::Camera* camera_ = nullptr;
    Ogre::SceneNode* rootNode_ = nullptr;
    std::function<float()> timeSource_;
    float startTime_ = 0;
    std::vector<MaterialSlot> materials_;
    std::unordered_map<std::string, int> materialSlots_;
    uint32_t updateSerial_ = 0;
    std::vector<BlankEdges> blankEdges_;
    uint32_t alphaSerial_ = 0;  // counts the textures whose alpha was read
    std::unique_ptr<SpriteBatch> batch_;
    // Scratch of the batched update: the quads to draw in creation order, then their order by
    // depth (the depth's bits, then the index into quads_).
    struct StagedQuad;
    std::vector<StagedQuad> quads_;
    std::vector<uint64_t> drawOrder_;
    std::vector<uint64_t> sortScratch_;
};

}  // namespace Zem
