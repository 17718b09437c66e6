// The vertex and index buffers of what each context draws: made when a frame first draws
// a piece of geometry, kept while the geometry lives and is drawn, deleted (in that
// context, at the start of a frame) when it is gone or has not been drawn for a while.
// A context's bookkeeping is forgotten when vantacore destroys the context.
#pragma once

#include "gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vantacore {

struct Mesh;
struct DrapeImage;

struct GpuMesh {
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;  // 0: vertices drawn in order
  GLsizei count = 0;       // indices (or vertices) to draw
  GLenum indexType = GL_UNSIGNED_INT;
  GLenum mode = GL_TRIANGLES;
  GLsizei stride = 0;
  bool lit = false;  // the vertices carry normals
  float size = 1.0f;
  std::uint64_t lastFrame = 0;
  std::weak_ptr<const void> life;  // the geometry the buffers were made from
};

class ContextResources {
 public:
  ContextResources() = default;
  ContextResources(const ContextResources&) = delete;
  ContextResources& operator=(const ContextResources&) = delete;

  // Starts a frame: deletes the buffers of geometry that is gone or idle.
  void BeginFrame();
  // The buffers of part `part` of owner, made from mesh when missing (mesh() is called
  // only then). Null when the mesh is empty or inconsistent.
  template <class MakeMesh>
  const GpuMesh* Get(const void* owner, std::uint32_t part, std::weak_ptr<const void> life,
                     MakeMesh&& mesh) {
    const Key key{owner, part};
    auto found = meshes_.find(key);
    if (found != meshes_.end() && found->second.life.lock() == life.lock()) {
      found->second.lastFrame = frame_;
      return found->second.count > 0 ? &found->second : nullptr;
    }
    return Upload(key, std::move(life), mesh());
  }
  // The texture of owner's drape, made from image when missing; 0 when it cannot be made.
  GLuint Texture(const void* owner, std::weak_ptr<const void> life, const DrapeImage& image);

 private:
  struct Key {
    const void* owner;
    std::uint32_t part;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.owner) ^ (std::size_t(k.part) * 0x9E3779B97F4A7C15ull);
    }
  };
  const GpuMesh* Upload(const Key& key, std::weak_ptr<const void> life, const Mesh& mesh);
  static void Delete(GpuMesh& buffers);

  struct GpuTexture {
    GLuint name = 0;
    std::uint64_t lastFrame = 0;
    std::weak_ptr<const void> life;
  };

  std::unordered_map<Key, GpuMesh, KeyHash> meshes_;
  std::unordered_map<const void*, GpuTexture> textures_;
  std::uint64_t frame_ = 0;
};

// The bookkeeping of the calling thread's current context.
ContextResources& CurrentResources();
// Forgets a context's bookkeeping (its buffers die with the context).
void ForgetContextResources(void* context);

}  // namespace vantacore
