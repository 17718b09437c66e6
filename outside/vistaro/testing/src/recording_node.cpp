// The wrapper of scene-graph nodes: every node interface, each answered when the real
// node answers it.
#include "format.h"
#include "recording_object.h"
#include "wrappers.h"

#include "vistaro/interfaces.h"

namespace vistaro::recording {

namespace {

// Logs calls on scene-graph nodes and forwards them to the real node, so that a caller walking the
// graph stays among wrappers. Nodes that come out of GetContent and GetChild are wrapped by
// WrapNode, and nodes passed to AddChild and AttachGroup are unwrapped first. One class serves
// plain, group and transform nodes: the real node's answers to QueryInterface decide which of the
// listed interfaces a caller can reach. ISceneNode and ISceneGroupNode have no overrides here but
// must stay in the list to be answered.
class RecordingNode final
    : public Forwarder<ISceneGraphNode, ISceneNode, ISceneGroupNode, ITransformNode,
                       INodeTransparency, IVistaroNode, IVistaroTransform> {
 public:
  RecordingNode(JournalPtr journal, ComPtr<IUnknown> real, std::string label)
      : Forwarder(std::move(journal), std::move(real), Role::Node, std::move(label)) {}

  // ISceneGraphNode
  HRESULT GetKind(LONG* kind) override {
    Record("GetKind");
    return Node()->GetKind(kind);
  }
  HRESULT GetExtent(LONG which, IGeoEnvelope** extent) override {
    Record("GetExtent", [&] { return Number(which); });
    return Node()->GetExtent(which, extent);
  }
  HRESULT GetLayerNodeKind(LONG* kind) override {
    Record("GetLayerNodeKind");
    return Node()->GetLayerNodeKind(kind);
  }
  HRESULT GetContent(ISceneGraphNode** content) override {
    Record("GetContent");
    ComPtr<ISceneGraphNode> real;
    const HRESULT hr = Node()->GetContent(content ? real.put() : nullptr);
    // No label is passed, so a node new to the journal is named by its kind. If the real node
    // gives out nothing, the caller gets null with the result code unchanged.
    return HandOutWrapped(hr, real, content, [&](ISceneGraphNode* n) { return WrapNode(journal(), n); });
  }
  HRESULT AddChild(ISceneGraphNode* child) override {
    Record("AddChild", [&] { return ObjectLabel(child, "node"); });
    // The real tree must hold real nodes only. Given the wrapper, the real node's own calls on its
    // child would be logged as if the caller had made them.
    return Node()->AddChild(Unwrapped(child).get());
  }
  HRESULT AttachGroup(ISceneGroupNode* group) override {
    Record("AttachGroup", [&] { return ObjectLabel(group, "group"); });
    // Unwrapped queries the real object for ISceneGroupNode, which succeeds for a wrapper because
    // it offers that interface only when the real node answers it.
    return Node()->AttachGroup(Unwrapped(group).get());
  }
  HRESULT GetChildCount(LONG* count) override {
    Record("GetChildCount");
    return Node()->GetChildCount(count);
  }
  HRESULT GetChild(LONG index, ISceneGraphNode** child) override {
    Record("GetChild", [&] { return Number(index); });
    ComPtr<ISceneGraphNode> real;
    const HRESULT hr = Node()->GetChild(index, child ? real.put() : nullptr);
    return HandOutWrapped(hr, real, child, [&](ISceneGraphNode* n) { return WrapNode(journal(), n); });
  }

  // ITransformNode
  HRESULT SetEnabled(VARIANT_BOOL enabled) override {
    Record("SetEnabled", [&] { return Bool(enabled); });
    return Transform()->SetEnabled(enabled);
  }
  HRESULT SetScale(double x, double y, double z) override {
    Record("SetScale", [&] { return Join({Number(x), Number(y), Number(z)}); });
    return Transform()->SetScale(x, y, z);
  }
  HRESULT SetRotation(double z, double y, double x) override {
    // Rotation runs z, y, x, unlike scale and translation, in the log as well as in the call.
    // SetRotation(90, 0, 45) is 90 for z and 45 for x. GetRotation uses the same order, and since
    // all three have one type the compiler would not notice a swap.
    Record("SetRotation", [&] { return Join({Number(z), Number(y), Number(x)}); });
    return Transform()->SetRotation(z, y, x);
  }
  HRESULT SetTranslation(double x, double y, double z) override {
    Record("SetTranslation", [&] { return Join({Number(x), Number(y), Number(z)}); });
    return Transform()->SetTranslation(x, y, z);
  }
  HRESULT Reset(VARIANT_BOOL resetScale, VARIANT_BOOL resetRotation, double x, double y,
                double z) override {
    // The entry lists all five arguments in declaration order, including x, y and z when both
    // flags are false.
    Record("Reset", [&] {
      return Join({Bool(resetScale), Bool(resetRotation), Number(x), Number(y), Number(z)});
    });
    return Transform()->Reset(resetScale, resetRotation, x, y, z);
  }
  HRESULT SetCenter(double x, double y, double z) override {
    Record("SetCenter", [&] { return Join({Number(x), Number(y), Number(z)}); });
    return Transform()->SetCenter(x, y, z);
  }
  HRESULT SetChanging(VARIANT_BOOL changing) override {
    Record("SetChanging", [&] { return Bool(changing); });
    return Transform()->SetChanging(changing);
  }
  HRESULT GetEnabled(VARIANT_BOOL* enabled) override {
    Record("GetEnabled");
    return Transform()->GetEnabled(enabled);
  }
  HRESULT GetScale(double* x, double* y, double* z) override {
    Record("GetScale");
    return Transform()->GetScale(x, y, z);
  }
  HRESULT GetRotation(double* z, double* y, double* x) override {
    Record("GetRotation");
    return Transform()->GetRotation(z, y, x);
  }
  HRESULT GetTranslation(double* x, double* y, double* z) override {
    Record("GetTranslation");
    return Transform()->GetTranslation(x, y, z);
  }
  HRESULT GetCenter(double* x, double* y, double* z) override {
    Record("GetCenter");
    return Transform()->GetCenter(x, y, z);
  }
  HRESULT GetChanging(VARIANT_BOOL* changing) override {
    Record("GetChanging");
    return Transform()->GetChanging(changing);
  }

  // INodeTransparency
  HRESULT SetTransparency(LONG percent) override {
    Record("SetTransparency", [&] { return Number(percent); });
    return RealAs<INodeTransparency>()->SetTransparency(percent);
  }
  HRESULT GetTransparency(LONG* percent) override {
    Record("GetTransparency");
    return RealAs<INodeTransparency>()->GetTransparency(percent);
  }

  // The host's inspection interfaces, not recorded.
  HRESULT GetRefreshCount(LONG* count) override {
    // Without a Record call, a test can read this counter without changing the log it is checking.
    return RealAs<IVistaroNode>()->GetRefreshCount(count);
  }
  HRESULT GetMatrix(double* matrix) override {
    return RealAs<IVistaroTransform>()->GetMatrix(matrix);
  }

 private:
  // A fresh query for each call; the returned ComPtr is a temporary that keeps the interface alive
  // until the forwarded call has returned.
  ComPtr<ISceneGraphNode> Node() const { return RealAs<ISceneGraphNode>(); }
  ComPtr<ITransformNode> Transform() const { return RealAs<ITransformNode>(); }
};

// Makes a numbered label from the node's kind, which indexes kNames: kind 2 gives "geometry". The
// bound is SceneNodeKindTransform, so that constant must not exceed 4, the last index; a new kind
// needs both a name and a new bound.
std::string KindLabel(Journal& journal, ISceneGraphNode* node) {
  static constexpr const char* kNames[] = {"node", "group", "geometry", "layer", "transform"};
  // Starts out of range, so a GetKind that fails without writing the value ends in the plain
  // "node" label.
  LONG kind = -1;
  node->GetKind(&kind);
  return journal.NextLabel(kind >= 0 && kind <= SceneNodeKindTransform ? kNames[kind] : "node");
}

}  // namespace

// A node with a live wrapper keeps the label it has: if GetChild met it first, a later request
// with "root" returns that same wrapper and ignores "root". KindLabel runs on the real node, so
// its GetKind call is not logged.
ComPtr<ISceneGraphNode> WrapNode(const JournalPtr& journal, ISceneGraphNode* node,
                                 const std::string& label) {
  return WrapAs(
      journal, node, Role::Node, [&] { return label.empty() ? KindLabel(*journal, node) : label; },
      [](const JournalPtr& j, ComPtr<IUnknown> real, const std::string& given) {
        return MakeWrapper<RecordingNode>(j, std::move(real), given);
      });
}

}  // namespace vistaro::recording
