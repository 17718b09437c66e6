// The wrapper of the scene graph: its per-layer state, scene-wide settings and nodes.
#include "format.h"
#include "recording_object.h"
#include "wrappers.h"

namespace vistaro::recording {

namespace {

// Logs calls on the scene graph and forwards them, covering per-layer state, scene-wide settings
// and the creation and lookup of nodes. Layers and nodes passed in are unwrapped before the real
// graph sees them, while the log names them by their label text. Nodes passed out go through
// WrapNode, which gives them a label according to how they were reached: by kind, by layer or as
// the root. Vectors, symbols and arrays pass in both directions as they are, so calls on those
// objects are not recorded.
class RecordingSceneGraph final
    : public Forwarder<IHostSceneGraph, IHostSceneDisplay, ISceneGraphNodes> {
 public:
  RecordingSceneGraph(JournalPtr journal, ComPtr<IUnknown> real, std::string label)
      : Forwarder(std::move(journal), std::move(real), Role::SceneGraph, std::move(label)) {}

  // IHostSceneGraph
  HRESULT SetLayerVisible(IUnknown* layer, VARIANT_BOOL visible) override {
    Record("SetLayerVisible", [&] { return Join({LayerName(layer), Bool(visible)}); });
    // The real graph has to receive the layer object it knows; a wrapper has a different COM
    // identity and would not compare equal to it. The unwrapped reference lasts until the call
    // returns.
    return Graph()->SetLayerVisible(Unwrapped(layer).get(), visible);
  }
  HRESULT SetLayerDirty(IUnknown* layer, VARIANT_BOOL dirty) override {
    Record("SetLayerDirty", [&] { return Join({LayerName(layer), Bool(dirty)}); });
    return Graph()->SetLayerDirty(Unwrapped(layer).get(), dirty);
  }
  HRESULT GetLayerTransparency(IUnknown* layer, LONG* percent) override {
    Record("GetLayerTransparency", [&] { return LayerName(layer); });
    // The entry holds only the layer; the percentage that comes back is not logged.
    return Graph()->GetLayerTransparency(Unwrapped(layer).get(), percent);
  }
  HRESULT SetBackgroundColor(float red, float green, float blue) override {
    Record("SetBackgroundColor", [&] { return Join({Number(red), Number(green), Number(blue)}); });
    return Graph()->SetBackgroundColor(red, green, blue);
  }
  HRESULT GetBackgroundColor(float* red, float* green, float* blue) override {
    Record("GetBackgroundColor");
    return Graph()->GetBackgroundColor(red, green, blue);
  }
  HRESULT GetVerticalExaggeration(double* factor) override {
    Record("GetVerticalExaggeration");
    return Graph()->GetVerticalExaggeration(factor);
  }
  HRESULT SetVerticalExaggeration(double factor) override {
    Record("SetVerticalExaggeration", [&] { return Number(factor); });
    return Graph()->SetVerticalExaggeration(factor);
  }
  HRESULT GetSunVector(IGeoVector3D** sun) override {
    Record("GetSunVector");
    return Graph()->GetSunVector(sun);
  }
  HRESULT SetSunVector(IGeoVector3D* sun) override {
    // The vector's content is put into the log before the forward, so the entry shows the value as
    // it was passed.
    Record("SetSunVector", [&] { return Vector(sun); });
    return Graph()->SetSunVector(sun);
  }
  HRESULT GetSunContrast(LONG* contrast) override {
    Record("GetSunContrast");
    return Graph()->GetSunContrast(contrast);
  }
  HRESULT SetSunContrast(LONG contrast) override {
    Record("SetSunContrast", [&] { return Number(contrast); });
    return Graph()->SetSunContrast(contrast);
  }
  HRESULT GetLayerSymbols(IUnknown* layer, IObjectArray** symbols, ILongArray** ids) override {
    Record("GetLayerSymbols", [&] { return LayerName(layer); });
    // Both arrays come straight from the real graph, and the symbols inside are real objects too.
    return Graph()->GetLayerSymbols(Unwrapped(layer).get(), symbols, ids);
  }
  HRESULT SetSymbolTransparency(IHostSymbol* symbol, LONG id, VARIANT_BOOL flag1,
                                VARIANT_BOOL flag2, LONG percent, LONG reserved) override {
    // All six arguments are logged, reserved included, so a change in any of them shows up in a
    // comparison of logs.
    Record("SetSymbolTransparency", [&] {
      return Join({Symbol(symbol), Number(id), Bool(flag1), Bool(flag2), Number(percent),
                   Number(reserved)});
    });
    return Graph()->SetSymbolTransparency(symbol, id, flag1, flag2, percent, reserved);
  }
  HRESULT GetLayerVisible(IUnknown* layer, VARIANT_BOOL* visible) override {
    Record("GetLayerVisible", [&] { return LayerName(layer); });
    return Graph()->GetLayerVisible(Unwrapped(layer).get(), visible);
  }
  HRESULT GetLayerDirty(IUnknown* layer, VARIANT_BOOL* dirty) override {
    Record("GetLayerDirty", [&] { return LayerName(layer); });
    return Graph()->GetLayerDirty(Unwrapped(layer).get(), dirty);
  }

  // IHostSceneDisplay
  HRESULT SetDisplayFlag(VARIANT_BOOL flag) override {
    Record("SetDisplayFlag", [&] { return Bool(flag); });
    return RealAs<IHostSceneDisplay>()->SetDisplayFlag(flag);
  }
  HRESULT GetDisplayFlag(VARIANT_BOOL* flag) override {
    Record("GetDisplayFlag");
    return RealAs<IHostSceneDisplay>()->GetDisplayFlag(flag);
  }

  // ISceneGraphNodes
  HRESULT CreateNode(LONG kind, ISceneGraphNode** node) override {
    Record("CreateNode", [&] { return Number(kind); });
    ComPtr<ISceneGraphNode> real;
    // Passing null on for a null node leaves the result to the real graph, and HandOutWrapped then
    // returns it untouched.
    const HRESULT hr = Nodes()->CreateNode(kind, node ? real.put() : nullptr);
    return HandOutWrapped(hr, real, node, [&](ISceneGraphNode* n) { return WrapNode(journal(), n); });
  }
  HRESULT RefreshNode(ISceneNode* node) override {
    Record("RefreshNode", [&] { return ObjectLabel(node, "node"); });
    // The node arrives as ISceneNode, and Unwrapped asks the real object for that same interface.
    return Nodes()->RefreshNode(Unwrapped(node).get());
  }
  HRESULT CreateGroupNode(ISceneGroupNode** group) override {
    Record("CreateGroupNode");
    ComPtr<ISceneGroupNode> real;
    const HRESULT hr = Nodes()->CreateGroupNode(group ? real.put() : nullptr);
    // Group nodes share the wrapper class and the table role of other nodes, so the group is
    // queried for ISceneGraphNode, wrapped, and the wrapper queried back for ISceneGroupNode. If
    // either query fails the result is empty, and the caller gets null with E_OUTOFMEMORY.
    return HandOutWrapped(hr, real, group, [&](ISceneGroupNode* g) {
      return WrapNode(journal(), com_query<ISceneGraphNode>(g).get()).query<ISceneGroupNode>();
    });
  }
  HRESULT GetLayerNode(IUnknown* layer, ISceneGraphNode** node) override {
    Record("GetLayerNode", [&] { return LayerName(layer); });
    ComPtr<ISceneGraphNode> real;
    const HRESULT hr = Nodes()->GetLayerNode(Unwrapped(layer).get(), node ? real.put() : nullptr);
    // Labels the node after its layer: when LayerName gives "roads", a node met first here becomes
    // "node(roads)". The text is built on each successful lookup, even if a live wrapper makes it
    // unneeded. It is built outside WrapAs, so running out of memory here is caught by
    // HandOutWrapped instead.
    return HandOutWrapped(hr, real, node, [&](ISceneGraphNode* n) {
      return WrapNode(journal(), n, "node(" + LayerName(layer) + ")");
    });
  }
  HRESULT GetRootNode(ISceneGraphNode** root) override {
    Record("GetRootNode");
    ComPtr<ISceneGraphNode> real;
    const HRESULT hr = Nodes()->GetRootNode(root ? real.put() : nullptr);
    // The root is labelled "root" only if it has no label yet; a wrapper still alive from another
    // path is returned with its own.
    return HandOutWrapped(hr, real, root, [&](ISceneGraphNode* n) { return WrapNode(journal(), n, "root"); });
  }

 private:
  // Like Nodes(), queries the real object for each call, so the wrapper stores no typed pointers
  // besides the one reference to the real object.
  ComPtr<IHostSceneGraph> Graph() const { return RealAs<IHostSceneGraph>(); }
  ComPtr<ISceneGraphNodes> Nodes() const { return RealAs<ISceneGraphNodes>(); }
};

}  // namespace

// Repeated GetSceneGraph calls return the same wrapper while one is held, provided the scene gives
// out the same object. The label "sg" is fixed and takes no number from the journal.
ComPtr<IHostSceneGraph> WrapSceneGraph(const JournalPtr& journal, IHostSceneGraph* sceneGraph) {
  return WrapAs(
      journal, sceneGraph, Role::SceneGraph, [] { return std::string("sg"); },
      [](const JournalPtr& j, ComPtr<IUnknown> real, const std::string& label) {
        return MakeWrapper<RecordingSceneGraph>(j, std::move(real), label);
      });
}

}  // namespace vistaro::recording
