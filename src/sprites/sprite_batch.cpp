/*
 * Collects a frame's quads in a staging array and turns them into as few draw calls as their order
 * allows. The owner calls begin, then add for each quad, then end; between frames cursor_ is null
 * and add ignores its input. A run is only a range of indices, so the vertex and index buffers are
 * shared and a change of material costs one more run. Run objects are kept from frame to frame,
 * and those not needed are hidden.
 */
#include "sprites/sprite_batch.h"

#include <OGRE/OgreHardwareBufferManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreSimpleRenderable.h>
#include <OGRE/OgreVertexIndexData.h>

#include <cstring>

namespace Zem {

// A range of the shared buffers with one material. The engine sorts transparent renderables by
// depth, largest first; each run gets a smaller one than the run before it.
class SpriteBatch::Run : public Ogre::SimpleRenderable {
public:
    // The infinite box keeps the engine from culling the run, since its real extent is never
    // worked out. The vertex data is borrowed from the batch.
    Run(Ogre::VertexData* vertices, const Ogre::HardwareIndexBufferSharedPtr& indices) {
        mRenderOp.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        mRenderOp.useIndexes = true;
        mRenderOp.vertexData = vertices;
        mRenderOp.indexData = &indexData_;
        indexData_.indexBuffer = indices;
        setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
    }
    // indexData_ is destroyed before the base class destructor runs, so the base must not be left
    // pointing at it.
    ~Run() override { mRenderOp.indexData = nullptr; }

    // A quad has six indices: firstQuad 3 with 2 quads gives indexStart 18 and indexCount 12.
    void setRange(const Ogre::MaterialPtr& material, size_t firstQuad, size_t quads, float depth) {
        if (mMaterial != material) setMaterial(material);
        firstQuad_ = firstQuad;
        indexData_.indexStart = firstQuad * 6;
        indexData_.indexCount = quads * 6;
        depth_ = depth;
    }
    void setBuffers(Ogre::VertexData* vertices, const Ogre::HardwareIndexBufferSharedPtr& indices) {
        mRenderOp.vertexData = vertices;
        indexData_.indexBuffer = indices;
    }
    // The camera is ignored: the sort sees the depth assigned in end, not a distance.
    Ogre::Real getSquaredViewDepth(const Ogre::Camera*) const override { return depth_; }
    Ogre::Real getBoundingRadius() const override { return 0; }
    const Ogre::MaterialPtr& material() const { return mMaterial; }
    size_t firstQuad() const { return firstQuad_; }

private:
    Ogre::IndexData indexData_;
    size_t firstQuad_ = 0;
    float depth_ = 0;
};

SpriteBatch::SpriteBatch(Ogre::SceneNode* node) : node_(node), vertexData_(std::make_unique<Ogre::VertexData>()) {
    Ogre::VertexDeclaration* declaration = vertexData_->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
    static_assert(sizeof(Vertex) == 20, "position and one texture coordinate");
}

// The node must outlive the batch, because attached runs are detached from it here.
SpriteBatch::~SpriteBatch() {
    for (auto& run : runs_) {
        if (run->isAttached()) node_->detachObject(run.get());
    }
    runs_.clear();
}

// Capacity doubles from 256, so 600 quads get room for 1024: 4096 vertices and 6144 indices.
void SpriteBatch::reserve(size_t quads) {
    if (quads <= capacity_) return;
    size_t capacity = capacity_ ? capacity_ : 256;
    while (capacity < quads) capacity *= 2;
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    vertexBuffer_ = buffers.createVertexBuffer(sizeof(Vertex), capacity * 4,
                                               Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
    vertexData_->vertexBufferBinding->setBinding(0, vertexBuffer_);
    // 16-bit indices would reach only 65536 vertices, which is 16384 quads.
    indexBuffer_ = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT, capacity * 6,
                                             Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    std::vector<uint32_t> indices(capacity * 6);
    for (size_t q = 0; q < capacity; ++q) {
        const uint32_t base = static_cast<uint32_t>(q * 4);
        // The pattern depends only on the quad's number, so it is written once per growth; quad 2
        // gets 8 9 10 and 9 8 11.
        uint32_t* i = &indices[q * 6];
        i[0] = base + 0, i[1] = base + 1, i[2] = base + 2;
        i[3] = base + 1, i[4] = base + 0, i[5] = base + 3;
    }
    indexBuffer_->writeData(0, indices.size() * sizeof(uint32_t), indices.data(), true);
    // Existing runs still refer to the replaced index buffer and must be switched over.
    for (auto& run : runs_) run->setBuffers(vertexData_.get(), indexBuffer_);
    capacity_ = capacity;
}

void SpriteBatch::begin(size_t quads) {
    quads_ = 0;
    activeRuns_ = 0;
    limit_ = quads;
    if (quads == 0) return;
    reserve(quads);
    // Sized in full here, so add never reallocates and cursor_ stays valid until end.
    if (staging_.size() < capacity_ * 4) staging_.resize(capacity_ * 4);
    cursor_ = staging_.data();
}

void SpriteBatch::add(const Ogre::MaterialPtr& material, const Vertex corners[4]) {
    if (!cursor_ || quads_ >= limit_) return;
    std::memcpy(cursor_ + quads_ * 4, corners, 4 * sizeof(Vertex));
    // Only the latest run is compared, to keep the drawing order: materials A A B A make three
    // runs, not two.
    if (activeRuns_ == 0 || runs_[activeRuns_ - 1]->material() != material) {
        if (activeRuns_ == runs_.size()) runs_.push_back(std::make_unique<Run>(vertexData_.get(), indexBuffer_));
        // The quad count and depth are placeholders; end fills them in once the number of runs is
        // known.
        runs_[activeRuns_]->setRange(material, quads_, 0, 0);
        ++activeRuns_;
    }
    ++quads_;
}

void SpriteBatch::end() {
    if (cursor_ && quads_ > 0) vertexBuffer_->writeData(0, quads_ * 4 * sizeof(Vertex), cursor_, true);
    cursor_ = nullptr;
    vertexData_->vertexStart = 0;
    vertexData_->vertexCount = quads_ * 4;
    // Run k of n is drawn k-th: depths n, n - 1, ..., 1 (whole numbers, never equal).
    for (size_t k = 0; k < activeRuns_; ++k) {
        Run& run = *runs_[k];
        // A run ends where the next begins: starts 0, 2, 3 with 4 quads in total give counts 2, 1,
        // 1.
        const size_t next = k + 1 < activeRuns_ ? runs_[k + 1]->firstQuad() : quads_;
        run.setRange(run.material(), run.firstQuad(), next - run.firstQuad(), static_cast<float>(activeRuns_ - k));
    }
    for (size_t k = 0; k < activeRuns_; ++k) {
        Run& run = *runs_[k];
        if (!run.isAttached()) node_->attachObject(&run);
        run.setVisible(true);
    }
    // After 5 runs last frame and 3 now, runs 3 and 4 are hidden but stay attached for reuse.
    for (size_t k = activeRuns_; k < shownRuns_; ++k) runs_[k]->setVisible(false);
    shownRuns_ = activeRuns_;
}

}  // namespace Zem
