/*
 * Caches vertex buffers, index buffers and drape textures separately for each EGL context. A frame
 * starts with BeginFrame, which advances the frame counter and drops dead or idle entries; lookups
 * then stamp what they find with the current frame, and Upload or Texture fills the gaps. The GL
 * calls act on the current context, so a ContextResources may be used only while its own context
 * is current. The mutex guards the map of contexts, not the contents of an entry.
 */
#include "gl_resources.h"

#include "vantacore/draw_scene.h"

#include <EGL/egl.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace vantacore {

namespace {

// Frames a buffer may stay undrawn before it goes.
constexpr std::uint64_t kIdleFrames = 300;

struct Contexts {
  std::mutex lock;
  // Held by pointer so that the reference CurrentResources returns stays valid after the lock is
  // released, even when other contexts are added and the map rehashes.
  std::unordered_map<void*, std::unique_ptr<ContextResources>> byContext;
};

Contexts& AllContexts() {
  static Contexts* contexts = new Contexts;  // outlives every static destructor
  return *contexts;
}

GLenum ModeOf(Mesh::Kind kind) {
  switch (kind) {
    case Mesh::Kind::Lines:
      return GL_LINES;
    case Mesh::Kind::Points:
      return GL_POINTS;
    case Mesh::Kind::Triangles:
      break;
  }
  return GL_TRIANGLES;
}

}  // namespace

void ContextResources::Delete(GpuMesh& buffers) {
  if (buffers.vertexBuffer) glDeleteBuffers(1, &buffers.vertexBuffer);
  if (buffers.indexBuffer) glDeleteBuffers(1, &buffers.indexBuffer);
  buffers.vertexBuffer = buffers.indexBuffer = 0;
}

void ContextResources::BeginFrame() {
  ++frame_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    // With a limit of 300, an entry last drawn in frame 10 is kept in frame 310 (difference 300)
    // and deleted in frame 311.
    if (it->second.life.expired() || frame_ - it->second.lastFrame > kIdleFrames) {
      glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.life.expired() || frame_ - it->second.lastFrame > kIdleFrames) {
      Delete(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Interleaved vertices: position (3 floats), normal (3 floats, lit meshes only), colour
// (4 bytes). Indices in 16 bits when the vertices allow it.
const GpuMesh* ContextResources::Upload(const Key& key, std::weak_ptr<const void> life,
                                        const Mesh& mesh) {
  // An entry under this key can belong to earlier geometry whose address has been reused; its
  // buffers go before the new ones are made.
  auto old = meshes_.find(key);
  if (old != meshes_.end()) {
    Delete(old->second);
    meshes_.erase(old);
  }
  GpuMesh buffers;
  buffers.life = std::move(life);
  buffers.lastFrame = frame_;
  buffers.mode = ModeOf(mesh.kind);
  buffers.size = mesh.size;
  const std::size_t vertices = mesh.VertexCount();
  if (vertices == 0 || !mesh.Consistent()) {
    // The count stays 0, so Get answers null on later frames without building the mesh again.
    meshes_.emplace(key, buffers);  // remembered as nothing to draw
    return nullptr;
  }
  buffers.lit = !mesh.normals.empty();
  const std::size_t floats = buffers.lit ? 6 : 3;
  // A lit vertex takes 6 * 4 + 4 = 28 bytes, an unlit one 3 * 4 + 4 = 16.
  buffers.stride = GLsizei(floats * sizeof(float) + 4);
  std::vector<unsigned char> data(vertices * std::size_t(buffers.stride));
  for (std::size_t v = 0; v < vertices; ++v) {
    unsigned char* at = &data[v * std::size_t(buffers.stride)];
    std::memcpy(at, &mesh.positions[v * 3], 3 * sizeof(float));
    if (buffers.lit) std::memcpy(at + 3 * sizeof(float), &mesh.normals[v * 3], 3 * sizeof(float));
    std::memcpy(at + floats * sizeof(float), &mesh.colors[v * 4], 4);
  }
  glGenBuffers(1, &buffers.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size()), data.data(), GL_STATIC_DRAW);
  // Unbound again, since a bound array buffer would make later vertex pointers count as offsets
  // into it.
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  if (mesh.indices.empty()) {
    buffers.count = GLsizei(vertices);
  } else {
    buffers.count = GLsizei(mesh.indices.size());
    glGenBuffers(1, &buffers.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    // At the limit of 65535 vertices the largest index is 65534, which fits a GLushort. Consistent
    // has already checked that the indices stay below the vertex count.
    if (vertices <= 0xFFFF) {
      std::vector<GLushort> shortIndices(mesh.indices.begin(), mesh.indices.end());
      buffers.indexType = GL_UNSIGNED_SHORT;
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(shortIndices.size() * sizeof(GLushort)),
                   shortIndices.data(), GL_STATIC_DRAW);
    } else {
      buffers.indexType = GL_UNSIGNED_INT;
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(GLuint)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  auto [at, inserted] = meshes_.emplace(key, buffers);
  (void)inserted;
  // References to unordered_map elements survive a rehash, so the pointer holds until this entry
  // is erased, by BeginFrame or a new upload under the same key.
  return &at->second;
}

GLuint ContextResources::Texture(const void* owner, std::weak_ptr<const void> life,
                                 const DrapeImage& image) {
  auto found = textures_.find(owner);
  // The owner's address alone is not enough, as a new object may get the address of a freed one;
  // the shared object behind it must match too.
  if (found != textures_.end() && found->second.life.lock() == life.lock()) {
    found->second.lastFrame = frame_;
    return found->second.name;
  }
  if (found != textures_.end()) {
    glDeleteTextures(1, &found->second.name);
    textures_.erase(found);
  }
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (image.width < 1 || image.height < 1 || image.width > largest || image.height > largest)
    return 0;
  GpuTexture texture;
  texture.life = std::move(life);
  texture.lastFrame = frame_;
  glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // Rows are packed without padding: an image 5 pixels wide has 15 bytes per row, where the
  // default alignment of 4 would step 16 and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Has to be set before glTexImage2D: the upload then builds the smaller levels, without which
  // the mipmap filter would find the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  // Beyond the image the posts' own colours show: the border is white, the multiplier 1.
  const GLfloat white[] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
               image.rgb.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  if (glGetError() != GL_NO_ERROR) {
    // No entry is stored on failure, so the next call for this owner tries again.
    glDeleteTextures(1, &texture.name);
    return 0;
  }
  return textures_.emplace(owner, texture).first->second.name;
}

ContextResources& CurrentResources() {
  Contexts& contexts = AllContexts();
  std::lock_guard<std::mutex> guard(contexts.lock);
  std::unique_ptr<ContextResources>& resources = contexts.byContext[eglGetCurrentContext()];
  if (!resources) resources = std::make_unique<ContextResources>();
  return *resources;
}

// Makes no GL calls, so the context need not be current. References obtained from CurrentResources
// for it are invalid afterwards.
void ForgetContextResources(void* context) {
  Contexts& contexts = AllContexts();
  std::lock_guard<std::mutex> guard(contexts.lock);
  contexts.byContext.erase(context);
}

}  // namespace vantacore
