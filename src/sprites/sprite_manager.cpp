#include "sprites/sprite_manager.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreManualObject.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgrePixelFormat.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTexture.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreViewport.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/clock.h"
#include "base/display_state.h"
#include "base/log.h"
#include "script/event_manager.h"
#include "sprites/sprite_batch.h"

namespace Zem {

struct SpriteManager::MaterialSlot {
    std::string name;
    Ogre::MaterialPtr material;  // none while unknown
    Ogre::MaterialPtr drawn;     // the last one found: what quads placed with it keep showing
    float width = 1, height = 1;
    uint32_t serial = 0;  // the update it was last looked up in
    // The first texture's alpha, where frames of it may be drawn without their transparent edges
    // (empty where they may not).
    const Ogre::Texture* alphaOf = nullptr;
    size_t alphaState = 0;  // the texture's load count when read: a reload reads again
    uint32_t alphaSerial = 0;
    std::vector<uint8_t> alpha;
    int alphaWidth = 0, alphaHeight = 0;
};

// What of a frame's rectangle (fractions of the texture) holds texels that may show.
struct SpriteManager::BlankEdges {
    int materialSlot;
    float uLeft, vTop, uRight, vBottom;  // the frame's rectangle: the key
    uint32_t alphaSerial;
    bool blank;            // nothing shows
    float u0, v0, u1, v1;  // the rectangle that is drawn, inside the frame's
};

struct SpriteManager::StagedQuad {
    SpriteBatch::Vertex corners[4];
    int materialSlot;
};

struct SpriteManager::ViewInfo {
    float width = 0, height = 0;
    Ogre::Vector3 camera = Ogre::Vector3::ZERO;
};

namespace {

Ogre::SceneManager* sceneOfMainCamera() {
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (!root) return nullptr;
    for (const auto& entry : root->getSceneManagers()) {
        if (entry.second->hasCamera("MainCamera")) return entry.second;
    }
    return nullptr;
}

Ogre::Pass* firstPass(const Ogre::MaterialPtr& material) {
    if (!material || material->getNumTechniques() == 0) return nullptr;
    Ogre::Technique* technique = material->getTechnique(0);
    return technique->getNumPasses() ? technique->getPass(0) : nullptr;
}

// The first texture's pixel size; false when the unit has no texture (yet).
bool firstTextureSize(const Ogre::MaterialPtr& material, float& width, float& height) {
    Ogre::Pass* pass = firstPass(material);
    if (!pass || pass->getNumTextureUnitStates() == 0) return false;
    const Ogre::TexturePtr& texture = pass->getTextureUnitState(0)->_getTexturePtr(0);
    if (!texture || !texture->isLoaded()) return false;
    width = static_cast<float>(texture->getWidth());
    height = static_cast<float>(texture->getHeight());
    return true;
}

// A texture without mipmaps sampled with a mipmap filter makes the rasterizer work out a level
// of detail for every pixel only to pick level 0; plain linear (or point) filtering draws the same.
void dropUnusedMipFilter(Ogre::Pass& pass) {
    for (unsigned short i = 0; i < pass.getNumTextureUnitStates(); ++i) {
        Ogre::TextureUnitState* unit = pass.getTextureUnitState(i);
        const Ogre::TexturePtr& texture = unit->_getTexturePtr(0);
        if (!texture || !texture->isLoaded() || texture->getNumMipmaps() != 0) continue;
        unit->setTextureFiltering(Ogre::FT_MIP, Ogre::FO_NONE);
    }
}

// The alpha of a texture the batch may draw with its transparent edges cut off: a static 2D picture
// without mipmaps (a texture that changes, or a smaller level that blurs wider, could show texels
// the reading said were transparent), drawn as a plain texture.
bool readAlpha(const Ogre::Pass& pass, std::vector<uint8_t>& alpha, int& width, int& height) {
    alpha.clear();
    const Ogre::TextureUnitState* unit = pass.getTextureUnitState(0);
    const Ogre::TexturePtr& texture = unit->_getTexturePtr(0);
    if (!texture || !texture->isLoaded() || texture->getTextureType() != Ogre::TEX_TYPE_2D ||
        texture->getNumMipmaps() != 0 || (texture->getUsage() & (Ogre::TU_DYNAMIC | Ogre::TU_RENDERTARGET)) ||
        !Ogre::PixelUtil::hasAlpha(texture->getFormat()))
        return false;
    width = static_cast<int>(texture->getWidth());
    height = static_cast<int>(texture->getHeight());
    if (width <= 0 || height <= 0) return false;
    try {
        Ogre::Image image;
        texture->convertToImage(image);
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        Ogre::PixelUtil::bulkPixelConversion(image.getPixelBox(),
                                             Ogre::PixelBox(width, height, 1, Ogre::PF_BYTE_RGBA, rgba.data()));
        alpha.resize(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
    } catch (const Ogre::Exception& e) {
        logFormat("Warning: Zem::SpriteManager: the alpha of %s could not be read: %s", texture->getName().c_str(),
                  e.getDescription().c_str());
        alpha.clear();
        return false;
    }
    return true;
}

const char* const kSpriteVertexProgram = "Zem/SpriteVertex";
const char* const kSpriteFragmentProgram = "Zem/SpriteFragment";

// The sprites' shader programs, made once per engine; false where the render system runs none.
bool spritePrograms() {
    Ogre::HighLevelGpuProgramManager& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    if (programs.resourceExists(kSpriteVertexProgram, Ogre::RGN_INTERNAL)) {
        return programs.getByName(kSpriteVertexProgram, Ogre::RGN_INTERNAL)->isSupported();
    }
    if (!programs.isLanguageSupported("glsl")) return false;
    try {
        Ogre::HighLevelGpuProgramPtr vertex =
            programs.createProgram(kSpriteVertexProgram, Ogre::RGN_INTERNAL, "glsl", Ogre::GPT_VERTEX_PROGRAM);
        vertex->setSource(
            "#version 120\n"
            "void main() {\n"
            "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
            "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
            "}\n");
        Ogre::HighLevelGpuProgramPtr fragment =
            programs.createProgram(kSpriteFragmentProgram, Ogre::RGN_INTERNAL, "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
        // The fixed-function result of a texture modulated by the current colour, which is white
        // with lighting off.
        fragment->setSource(
            "#version 120\n"
            "uniform sampler2D picture;\n"
            "void main() { gl_FragColor = texture2D(picture, gl_TexCoord[0].st); }\n");
        vertex->load();
        fragment->load();
        if (vertex->isSupported() && fragment->isSupported()) {
            logMessage("Sprites are drawn with shader programs");
            return true;
        }
    } catch (const Ogre::Exception& e) {
        logFormat("Warning: Sprites are drawn without shader programs: %s", e.getDescription().c_str());
    }
    return false;
}

bool hasSpritePrograms(const Ogre::Pass& pass) {
    return pass.hasVertexProgram() && pass.getVertexProgramName() == kSpriteVertexProgram;
}

// A pass the sprite programs draw exactly as the fixed-function pipeline would: one 2D texture,
// modulated by the current colour, no effects and no programs of its own.
bool drawsAsPlainTexture(const Ogre::Pass& pass) {
    if (pass.getNumTextureUnitStates() != 1) return false;
    if (!hasSpritePrograms(pass) && (pass.hasVertexProgram() || pass.hasFragmentProgram())) return false;
    const Ogre::TextureUnitState* unit = pass.getTextureUnitState(0);
    const auto plain = [](const Ogre::LayerBlendModeEx& mode) {
        return mode.operation == Ogre::LBX_MODULATE && mode.source1 == Ogre::LBS_TEXTURE &&
               mode.source2 == Ogre::LBS_CURRENT;
    };
    return plain(unit->getColourBlendMode()) && plain(unit->getAlphaBlendMode()) && unit->getTextureCoordSet() == 0 &&
           unit->getEffects().empty() && unit->getTextureType() == Ogre::TEX_TYPE_2D;
}

// Puts the pass on the sprite programs or back on the fixed-function pipeline. Materials are
// shared, so a manager that draws without the programs takes them off again.
void chooseSpritePrograms(Ogre::Pass& pass, bool wanted) {
    const bool use = wanted && drawsAsPlainTexture(pass) && spritePrograms();
    if (use == hasSpritePrograms(pass)) return;
    if (use) {
        pass.setVertexProgram(kSpriteVertexProgram);
        pass.setFragmentProgram(kSpriteFragmentProgram);
        pass.getFragmentProgramParameters()->setNamedConstant("picture", 0);
    } else {
        pass.setVertexProgram("");
        pass.setFragmentProgram("");
    }
}

// Ascending order of the float, as unsigned bits.
uint32_t orderedBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

Ogre::Affine3 nodeTransform(const Sprite::Placement& p) {
    Ogre::Affine3 m;
    m.makeTransform(Ogre::Vector3(p.x, p.y, p.z), Ogre::Vector3(p.scale, p.scale, 1),
                    Ogre::Quaternion(Ogre::Radian(p.rotation), Ogre::Vector3::NEGATIVE_UNIT_Z));
    return m;
}

// The node transform of a placement applied to the quad's corners, as the engine computes it for
// a scene node turned about -Z (the same float operations, without the general matrix code).
void transformCorners(const Sprite::Placement& p, SpriteBatch::Vertex out[4]) {
    const float half = 0.5f * p.rotation;
    const float w = std::cos(half), z = -std::sin(half);
    const float tz = 2.0f * z;
    const float twz = tz * w, tzz = tz * z;
    const float c = 1.0f - tzz;  // cos(rotation)
    const float m00 = c * p.scale, m01 = -twz * p.scale, m10 = twz * p.scale, m11 = c * p.scale;
    const Sprite::Placement::Quad& q = p.visible;
    const float lx[4] = {q.left, q.right, q.left, q.right}, ly[4] = {q.bottom, q.top, q.top, q.bottom};
    const float u[4] = {q.uL, q.uR, q.uL, q.uR}, v[4] = {q.vB, q.vT, q.vT, q.vB};
    for (int k = 0; k < 4; ++k) {
        out[k].x = m00 * lx[k] + m01 * ly[k] + p.x;
        out[k].y = m10 * lx[k] + m11 * ly[k] + p.y;
        out[k].z = p.z;
        out[k].u = u[k];
        out[k].v = v[k];
    }
}

// Sorts keys (depth bits above, creation index below) by their upper half, keeping the creation
// order among equal depths: a stable radix sort in three passes of 11 bits.
void sortByDepth(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch) {
    const size_t n = keys.size();
    if (n < 64) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    scratch.resize(n);
    uint64_t* from = keys.data();
    uint64_t* to = scratch.data();
    for (int shift = 32; shift < 64; shift += 11) {
        size_t counts[2048] = {};
        for (size_t i = 0; i < n; ++i) ++counts[(from[i] >> shift) & 2047];
        size_t offset = 0;
        for (size_t& count : counts) {
            const size_t c = count;
            count = offset;
            offset += c;
        }
        for (size_t i = 0; i < n; ++i) to[counts[(from[i] >> shift) & 2047]++] = from[i];
        std::swap(from, to);
    }
    // Three passes leave the result in the scratch buffer.
    keys.swap(scratch);
}

}  // namespace

SpriteManager::SpriteManager(Renderer renderer) : renderer_(renderer), timeSource_(getTime) {
    startTime_ = timeSource_();
    scene_ = sceneOfMainCamera();
    if (scene_) {
        camera_ = scene_->getCamera("MainCamera");
        rootNode_ = scene_->getRootSceneNode()->createChildSceneNode();
        if (renderer_ != Renderer::PerSprite) batch_ = std::make_unique<SpriteBatch>(rootNode_);
    }
    addEventHandler(EVENT_TYPE_SPRITE_UPDATE, this);
    addEventHandler(EVENT_TYPE_SPRITE_EVENTS, this);
}

SpriteManager::~SpriteManager() {
    removeEventHandler(EVENT_TYPE_SPRITE_UPDATE, this);
    removeEventHandler(EVENT_TYPE_SPRITE_EVENTS, this);
    for (auto& sprite : sprites_) destroySceneObjects(*sprite);
    sprites_.clear();
    positions_.clear();
    spriteMap_.clear();
    byId_.clear();
    batch_.reset();
    if (rootNode_) {
        rootNode_->detachAllObjects();
        scene_->destroySceneNode(rootNode_);
        rootNode_ = nullptr;
    }
}

float SpriteManager::clock() const { return timeSource_() - startTime_; }

void SpriteManager::setTimeSource(std::function<float()> source) {
    timeSource_ = std::move(source);
    startTime_ = 0;
}

Sprite* SpriteManager::createSprite() {
    sprites_.push_back(std::make_unique<Sprite>(*this));
    Sprite* sprite = sprites_.back().get();
    positions_[sprite] = std::prev(sprites_.end());
    return sprite;
}

int SpriteManager::registerSprite(Sprite* sprite) {
    if (!sprite) return 0;
    if (sprite->id == 0) {
        // Ids count up and are never handed out twice; 0 is skipped when the counter wraps.
        do {
            nextId_ = static_cast<int>(static_cast<uint32_t>(nextId_) + 1u);
            if (nextId_ == 0) nextId_ = 1;
        } while (spriteMap_.count(nextId_));
        sprite->id = nextId_;
    }
    spriteMap_[sprite->id] = sprite;
    if (sprite->id > 0) {
        const size_t index = static_cast<size_t>(sprite->id);
        if (index >= byId_.size()) byId_.resize(index + 1 + index / 2, nullptr);
        byId_[index] = sprite;
    }
    return sprite->id;
}

Sprite* SpriteManager::getSprite(int id) const {
    if (id > 0 && static_cast<size_t>(id) < byId_.size()) return byId_[static_cast<size_t>(id)];
    auto found = spriteMap_.find(id);
    return found == spriteMap_.end() ? nullptr : found->second;
}

void SpriteManager::deleteSprite(Sprite* sprite) {
    if (!sprite) return;
    auto registered = spriteMap_.find(sprite->id);
    if (registered != spriteMap_.end() && registered->second == sprite) {
        spriteMap_.erase(registered);
        if (sprite->id > 0 && static_cast<size_t>(sprite->id) < byId_.size())
            byId_[static_cast<size_t>(sprite->id)] = nullptr;
    }
    auto position = positions_.find(sprite);
    if (position == positions_.end()) return;
    destroySceneObjects(*sprite);
    sprites_.erase(position->second);
    positions_.erase(position);
}

void SpriteManager::destroySceneObjects(Sprite& sprite) {
    if (sprite.manualObject_) {
        sprite.sceneNode_->detachObject(sprite.manualObject_);
        scene_->destroyManualObject(sprite.manualObject_);
        sprite.manualObject_ = nullptr;
    }
    if (sprite.sceneNode_) {
        scene_->destroySceneNode(sprite.sceneNode_);
        sprite.sceneNode_ = nullptr;
    }
    sprite.placement_ = Sprite::Placement();
}

void SpriteManager::freezeAll() {
    for (auto& sprite : sprites_) sprite->freeze();
}

void SpriteManager::thawAll() {
    for (auto& sprite : sprites_) sprite->thaw();
}

bool SpriteManager::onEvent(int32_t eventId, void*) {
    if (eventId == EVENT_TYPE_SPRITE_UPDATE) {
        update();
    } else if (eventId == EVENT_TYPE_SPRITE_EVENTS) {
        dispatchCycleEvents();
    }
    return false;
}

void SpriteManager::dispatchCycleEvents() {
    // Handlers may start phases of their own; what they queue waits for the next frame end.
    dispatching_.swap(pendingCycleEvents_);
    for (int tag : dispatching_) {
        SpriteCycleData data{tag};
        sendEvent(EVENT_TYPE_SPRITE_CYCLE, &data);
    }
    dispatching_.clear();
}

int SpriteManager::materialSlot(const std::string& material) {
    auto found = materialSlots_.find(material);
    if (found != materialSlots_.end()) return found->second;
    MaterialSlot slot;
    slot.name = material;
    materials_.push_back(std::move(slot));
    const int index = static_cast<int>(materials_.size()) - 1;
    materialSlots_.emplace(material, index);
    return index;
}

bool SpriteManager::textureSize(const std::string& material, float& width, float& height) const {
    if (!Ogre::MaterialManager::getSingletonPtr()) return false;
    try {
        Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_AUTODETECT);
        if (!found) return false;
        found->load();
        return firstTextureSize(found, width, height);
    } catch (const Ogre::Exception& e) {
        logFormat("Error: Zem::SpriteManager::textureSize: %s", e.getDescription().c_str());
        return false;
    }
}

// Looks the material up once per update and puts its first pass in the state sprites draw with
// (materials are shared, so every material a sprite uses ends in this state).
SpriteManager::MaterialSlot* SpriteManager::resolve(int index) {
    if (index < 0 || static_cast<size_t>(index) >= materials_.size()) return nullptr;
    MaterialSlot& slot = materials_[static_cast<size_t>(index)];
    if (slot.serial == updateSerial_) return slot.material ? &slot : nullptr;
    slot.serial = updateSerial_;
    slot.material.reset();
    try {
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(slot.name, Ogre::RGN_AUTODETECT);
        if (!material) return nullptr;
        material->load();
        slot.width = slot.height = 1;
        firstTextureSize(material, slot.width, slot.height);
        if (Ogre::Pass* pass = firstPass(material)) {
            pass->setDepthCheckEnabled(false);
            pass->setDepthWriteEnabled(false);
            pass->setLightingEnabled(false);
            pass->setTransparentSortingEnabled(true);
            pass->setSceneBlending(Ogre::SBF_SOURCE_ALPHA, Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
            dropUnusedMipFilter(*pass);
            chooseSpritePrograms(*pass, renderer_ == Renderer::Batched);
            const Ogre::Texture* texture =
                pass->getNumTextureUnitStates() ? pass->getTextureUnitState(0)->_getTexturePtr(0).get() : nullptr;
            const size_t state = texture ? texture->getStateCount() : 0;
            if (batch_ && (texture != slot.alphaOf || state != slot.alphaState || slot.alphaSerial == 0)) {
                slot.alphaOf = texture;
                slot.alphaState = state;
                slot.alphaSerial = ++alphaSerial_;
                if (!drawsAsPlainTexture(*pass) || !readAlpha(*pass, slot.alpha, slot.alphaWidth, slot.alphaHeight))
                    slot.alpha.clear();
            }
        }
        slot.material = material;
        slot.drawn = material;
    } catch (const Ogre::Exception& e) {
        logFormat("Error: Zem::SpriteManager::update: %s", e.getDescription().c_str());
        return nullptr;
    }
    return &slot;
}

SpriteManager::ViewInfo SpriteManager::view() const {
    ViewInfo info;
    const Display& d = display();
    if (d.viewWidth > 0 && d.viewHeight > 0) {
        info.width = static_cast<float>(d.viewWidth);
        info.height = static_cast<float>(d.viewHeight);
    } else if (camera_ && camera_->getViewport()) {
        info.width = static_cast<float>(camera_->getViewport()->getActualWidth());
        info.height = static_cast<float>(camera_->getViewport()->getActualHeight());
    }
    if (camera_) info.camera = camera_->getDerivedPosition();
    return info;
}

// Cuts off the rows and columns at a frame's edges whose texels are all transparent: with the
// sprites' blending those pixels keep what is behind them, so drawing them is work for nothing. A
// texel next to the rectangle (wrapped round, as the texture repeats) or one texel in from a
// visible one may still be sampled by the filter, so that much more stays.
const SpriteManager::BlankEdges* SpriteManager::blankEdges(const Sprite::Frame& frame, const MaterialSlot& material) {
    if (material.alpha.empty()) return nullptr;
    const auto matches = [&](const BlankEdges& e) {
        return e.materialSlot == frame.materialSlot && e.uLeft == frame.uLeft && e.vTop == frame.vTop &&
               e.uRight == frame.uRight && e.vBottom == frame.vBottom;
    };
    BlankEdges* entry = nullptr;
    if (frame.blankEdges >= 0 && static_cast<size_t>(frame.blankEdges) < blankEdges_.size() &&
        matches(blankEdges_[static_cast<size_t>(frame.blankEdges)])) {
        entry = &blankEdges_[static_cast<size_t>(frame.blankEdges)];
    } else {
        auto found = std::find_if(blankEdges_.begin(), blankEdges_.end(), matches);
        if (found == blankEdges_.end()) {
            blankEdges_.push_back(BlankEdges{frame.materialSlot, frame.uLeft, frame.vTop, frame.uRight, frame.vBottom,
                                             0, false, 0, 0, 0, 0});
            found = std::prev(blankEdges_.end());
        }
        frame.blankEdges = static_cast<int>(found - blankEdges_.begin());
        entry = &*found;
    }
    if (entry->alphaSerial == material.alphaSerial) return entry;
    entry->alphaSerial = material.alphaSerial;
    const int w = material.alphaWidth, h = material.alphaHeight;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    entry->u0 = frame.uLeft, entry->u1 = frame.uRight, entry->v0 = frame.vTop, entry->v1 = frame.vBottom;
    entry->blank = false;
    if (!(frame.uLeft < frame.uRight && frame.vTop < frame.vBottom) || frame.uRight - frame.uLeft > 1 ||
        frame.vBottom - frame.vTop > 1)
        return entry;
    // Texel columns and rows the rectangle touches, and the ring of one around them.
    const int x0 = static_cast<int>(std::floor(frame.uLeft * fw)) - 1;
    const int x1 = static_cast<int>(std::ceil(frame.uRight * fw));
    const int y0 = static_cast<int>(std::floor(frame.vTop * fh)) - 1;
    const int y1 = static_cast<int>(std::ceil(frame.vBottom * fh));
    int minX = x1 + 1, maxX = x0 - 1, minY = y1 + 1, maxY = y0 - 1;
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* row = &material.alpha[static_cast<size_t>(((y % h) + h) % h) * static_cast<size_t>(w)];
        for (int x = x0; x <= x1; ++x) {
            if (!row[((x % w) + w) % w]) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (maxX < minX) {
        entry->blank = true;
        return entry;
    }
    entry->u0 = std::max(frame.uLeft, static_cast<float>(minX - 1) / fw);
    entry->u1 = std::min(frame.uRight, static_cast<float>(maxX + 2) / fw);
    entry->v0 = std::max(frame.vTop, static_cast<float>(minY - 1) / fh);
    entry->v1 = std::min(frame.vBottom, static_cast<float>(maxY + 2) / fh);
    return entry;
}

void SpriteManager::place(Sprite& sprite, const Sprite::Frame& frame, const MaterialSlot& material,
                          const ViewInfo& view) {
    Sprite::Placement& p = sprite.placement_;
    const float w = material.width, h = material.height;
    p.left = -frame.pivotX * w;
    p.right = (frame.uRight - frame.uLeft - frame.pivotX) * w;
    p.top = frame.pivotY * h;
    p.bottom = (frame.pivotY - (frame.vBottom - frame.vTop)) * h;
    p.uL = frame.flipX ? frame.uRight : frame.uLeft;
    p.uR = frame.flipX ? frame.uLeft : frame.uRight;
    p.vT = frame.flipY ? frame.vBottom : frame.vTop;
    p.vB = frame.flipY ? frame.vTop : frame.vBottom;
    p.x = sprite.x;
    p.y = view.height - sprite.y;
    // The distance from the camera becomes camZ - z, so the engine's back-to-front order of
    // transparent objects is the order of z. Far off the camera axis (lateral distance beyond
    // that) no point has that distance: the sprite then takes the depth it would have on the axis.
    const double dz = static_cast<double>(sprite.z) - view.camera.z;
    const double dx = static_cast<double>(p.x) - view.camera.x;
    const double dy = static_cast<double>(p.y) - view.camera.y;
    double radicand = dz * dz - dx * dx - dy * dy;
    if (radicand < 0) radicand = dz * dz;
    p.z = static_cast<float>(view.camera.z - std::sqrt(radicand));
    p.depth = sprite.z;
    p.scale = sprite.preScale * sprite.scale;
    p.rotation = sprite.rotation;
    p.materialSlot = frame.materialSlot;
    p.drawn = true;
    p.shown = true;

    // The visible part: each edge moves in by what is cut off the picture's side that lies there
    // (the other side where the frame is flipped); an edge with nothing cut off keeps its value.
    Sprite::Placement::Quad& q = p.visible;
    q = {p.left, p.right, p.top, p.bottom, p.uL, p.uR, p.vT, p.vB};
    p.blank = false;
    const BlankEdges* edges = batch_ ? blankEdges(frame, material) : nullptr;
    if (!edges) return;
    if (edges->blank) {
        p.blank = true;
        return;
    }
    const float width = p.right - p.left, height = p.top - p.bottom;
    const float du = frame.uRight - frame.uLeft, dv = frame.vBottom - frame.vTop;
    const float cutL = (edges->u0 - frame.uLeft) / du, cutR = (frame.uRight - edges->u1) / du;
    const float cutT = (edges->v0 - frame.vTop) / dv, cutB = (frame.vBottom - edges->v1) / dv;
    q.left = p.left + (frame.flipX ? cutR : cutL) * width;
    q.right = p.right - (frame.flipX ? cutL : cutR) * width;
    q.uL = frame.flipX ? edges->u1 : edges->u0;
    q.uR = frame.flipX ? edges->u0 : edges->u1;
    q.top = p.top - (frame.flipY ? cutB : cutT) * height;
    q.bottom = p.bottom + (frame.flipY ? cutT : cutB) * height;
    q.vT = frame.flipY ? edges->v1 : edges->v0;
    q.vB = frame.flipY ? edges->v0 : edges->v1;
}

void SpriteManager::drawPerSprite(Sprite& sprite, const MaterialSlot& material) {
    const Sprite::Placement& p = sprite.placement_;
    Ogre::ManualObject* object = sprite.manualObject_;
    if (!sprite.sceneNode_) {
        sprite.sceneNode_ = rootNode_->createChildSceneNode();
        object = scene_->createManualObject();
        object->setDynamic(true);
        object->estimateVertexCount(4);
        object->estimateIndexCount(6);
        object->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
        sprite.sceneNode_->attachObject(object);
        sprite.manualObject_ = object;
        object->begin(material.material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    } else {
        object->setMaterial(0, material.material);
        object->beginUpdate(0);
    }
    object->position(p.left, p.bottom, 0);
    object->textureCoord(p.uL, p.vB);
    object->position(p.right, p.top, 0);
    object->textureCoord(p.uR, p.vT);
    object->position(p.left, p.top, 0);
    object->textureCoord(p.uL, p.vT);
    object->position(p.right, p.bottom, 0);
    object->textureCoord(p.uR, p.vB);
    object->triangle(0, 1, 2);
    object->triangle(1, 0, 3);
    object->end();
    object->setBoundingBox(Ogre::AxisAlignedBox(std::min(p.left, p.right), std::min(p.bottom, p.top), 0,
                                                std::max(p.left, p.right), std::max(p.bottom, p.top), 0.1f));
    Ogre::SceneNode* node = sprite.sceneNode_;
    node->setScale(p.scale, p.scale, 1);
    node->setPosition(p.x, p.y, p.z);
    node->setVisible(true);
    node->setOrientation(Ogre::Quaternion(Ogre::Radian(p.rotation), Ogre::Vector3::NEGATIVE_UNIT_Z));
}

void SpriteManager::update() {
    const float now = clock();
    const ViewInfo info = view();
    pendingCycleEvents_.clear();
    ++updateSerial_;
    const bool batched = batch_ != nullptr;
    if (batched) {
        quads_.clear();
        drawOrder_.clear();
    }
    // The quads the batch draws this frame, in creation order; sorted by depth below.
    auto keep = [&](const Sprite& sprite) {
        const Sprite::Placement& p = sprite.placement_;
        if (!batched || !p.shown || p.blank) return;
        drawOrder_.push_back(static_cast<uint64_t>(orderedBits(p.depth)) << 32 | static_cast<uint32_t>(quads_.size()));
        StagedQuad quad;
        quad.materialSlot = p.materialSlot;
        transformCorners(p, quad.corners);
        quads_.push_back(quad);
    };
    for (auto& owned : sprites_) {
        Sprite& sprite = *owned;
        if (sprite.frozen) {
            keep(sprite);
            continue;
        }
        if (!sprite.visible) {
            sprite.placement_.shown = false;
            if (sprite.sceneNode_) sprite.sceneNode_->setVisible(false);
            continue;
        }
        const Sprite::Frame* frame = sprite.currentFrame(now);
        MaterialSlot* material = frame && scene_ ? resolve(frame->materialSlot) : nullptr;
        if (material) {
            place(sprite, *frame, *material, info);
            if (!batched) drawPerSprite(sprite, *material);
        }
        keep(sprite);
    }
    if (!batched) return;

    sortByDepth(drawOrder_, sortScratch_);
    batch_->begin(drawOrder_.size());
    for (uint64_t key : drawOrder_) {
        const StagedQuad& quad = quads_[static_cast<uint32_t>(key)];
        const Ogre::MaterialPtr& material = materials_[static_cast<size_t>(quad.materialSlot)].drawn;
        if (material) batch_->add(material, quad.corners);
    }
    batch_->end();
}

size_t SpriteManager::batchCount() const { return batch_ ? batch_->drawCalls() : 0; }

StageRect SpriteManager::stageRect(const Sprite::Placement& p) const {
    StageRect rect;
    if (!p.drawn || !camera_) return rect;
    Ogre::AxisAlignedBox box(std::min(p.left, p.right), std::min(p.bottom, p.top), 0, std::max(p.left, p.right),
                             std::max(p.bottom, p.top), 0.1f);
    box.transform(nodeTransform(p));
    box.transform(camera_->getProjectionMatrix() * camera_->getViewMatrix());
    const ViewInfo info = view();
    const float halfW = info.width / 2, halfH = info.height / 2;
    const Ogre::Vector3& min = box.getMinimum();
    const Ogre::Vector3& max = box.getMaximum();
    rect.x = (min.x + 1) * halfW;
    rect.y = (1 - max.y) * halfH;
    rect.w = (max.x - min.x) * halfW;
    rect.h = (max.y - min.y) * halfH;
    return rect;
}

}  // namespace Zem
