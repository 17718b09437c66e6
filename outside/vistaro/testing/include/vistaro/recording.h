// Recording wrappers for tests: decorators of the host's scene, scene graph, layers,
// layer extensions and nodes that forward every call to the real object and append it to
// a shared log as "Name(args)", so a fixed sequence of host calls can be checked.
//
//   vistaro::recording::Recorder recorder;
//   ComPtr<IHostScene> scene = recorder.Wrap(realScene);
//   ComPtr<IHostLayer> layer = recorder.Wrap(realLayer);
//   ... hand scene and layer to the library ...
//   EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"GetSceneGraph()", ...}));
//
// What the wrappers hand out is wrapped too (the scene graph, layer enumerators and their
// layers, extensions, nodes), and wrapped arguments are unwrapped before they are passed
// on, so the real host sees only its own objects (hand wrappers to the library, not to
// the real host objects). A wrapper answers an interface only when the real object
// answers it. One real object has one wrapper while that lives, so objects keep their
// identity (IUnknown) through the wrappers.
//
// Every object keeps the label it got when it was wrapped first, also when its wrapper
// went and a new one is made; to keep labels unique the recorder holds every object it
// has wrapped until the recorder and its wrappers are gone. Labels: "scene", "sg", layers
// by their name, nodes "node(A)" (the node of layer A met first through GetLayerNode),
// "root", otherwise by kind with a count per kind in order of first sight ("group#1",
// "transform#1", "layer#1", "geometry#1", "node#1"), extensions "extension#1", ...,
// layer enumerators "layers#1", ...
//
// Arguments: layers by their name, nodes and extensions by their label; VARIANT_BOOL as TRUE / FALSE (other values as numbers); doubles in
// their shortest exact form; vectors as their three components; a display filter as
// "alpha N" (an ITransparencyFilter) or "filter"; symbols as "symbol N" (N: its
// IVistaroSymbol id) or "symbol"; null pointers as "null"; out-arguments are not shown.
// Calls to the host's own inspection interfaces (IVistaroNode, IVistaroTransform,
// IVistaroLayer) and to IUnknown are forwarded without an entry.
#pragma once

#include "platform/com.h"
#include "stratix/host/scene.h"

#include <memory>
#include <string>
#include <vector>

namespace vistaro::recording {

struct Journal;

// One recorded call: the label of the object called ("scene", "sg", a layer's name, a
// node or extension label) and the call itself, "Name(args)".
struct Call {
  std::string target;
  std::string text;
};

class Recorder {
 public:
  Recorder();

  // The wrapper of the real object; null stays null. An object that is already a
  // wrapper of this recorder is returned as it is.
  ComPtr<IHostScene> Wrap(IHostScene* scene) const;
  ComPtr<IHostSceneGraph> Wrap(IHostSceneGraph* sceneGraph) const;
  ComPtr<IHostLayer> Wrap(IHostLayer* layer) const;
  ComPtr<ISceneGraphNode> Wrap(ISceneGraphNode* node) const;

  // The real object behind a wrapper (of any recorder), as IUnknown; any other object
  // is returned as it is.
  static ComPtr<IUnknown> Unwrap(IUnknown* object);

  // The calls so far, oldest first: "Name(args)".
  std::vector<std::string> Calls() const;
  // The same as "target.Name(args)".
  std::vector<std::string> TargetedCalls() const;
  const std::vector<Call>& Log() const;
  void Clear() const;

 private:
  std::shared_ptr<Journal> journal_;
};

}  // namespace vistaro::recording
