// The wrapper of each kind of host object, as the recorder and the other wrappers make
// them (each returns the one wrapper of the real object; see WrapAs).
#pragma once

#include "journal.h"

#include "platform/com.h"
#include "stratix/host/scene.h"

#include <memory>
#include <string>

namespace vistaro::recording {

using JournalPtr = std::shared_ptr<Journal>;

ComPtr<IHostScene> WrapScene(const JournalPtr& journal, IHostScene* scene);
ComPtr<IHostSceneGraph> WrapSceneGraph(const JournalPtr& journal, IHostSceneGraph* sceneGraph);
ComPtr<IHostLayer> WrapLayer(const JournalPtr& journal, IHostLayer* layer);
ComPtr<IHostLayerEnum> WrapLayerEnum(const JournalPtr& journal, IHostLayerEnum* layers);
// label: the node's label when it is met first; empty: its kind and a count.
ComPtr<ISceneGraphNode> WrapNode(const JournalPtr& journal, ISceneGraphNode* node,
                                 const std::string& label = {});
ComPtr<IUnknown> WrapExtension(const JournalPtr& journal, IUnknown* extension);

// Wraps what a forwarded call gave out through *out (a real object with one reference
// for the caller) and puts the wrapper there instead. hr: the forwarded call's result.
// When the wrapper cannot be made, *out is emptied and E_OUTOFMEMORY returned.
template <class I, class Wrap>
HRESULT HandOutWrapped(HRESULT hr, ComPtr<I>& real, I** out, Wrap&& wrap) {
  if (!out) return hr;
  *out = nullptr;
  if (!real) return hr;
  ComPtr<I> wrapped;
  try {
    wrapped = wrap(real.get());
  } catch (...) {
  }
  if (!wrapped) return E_OUTOFMEMORY;
  *out = wrapped.detach();
  return hr;
}

}  // namespace vistaro::recording
