// The layer and scene keyframes during playback: one frame of a layer keyframe with all six
// properties active (linear and spline segments), the transparency procedure's early
// return when the value is unchanged, and one frame of a scene keyframe with all five
// properties. The host is a small in-process one here (scene, scene graph, layer, layer
// node, transform node, transparency filter) that stores what it is given, so the figures
// are the keyframes' own cost and that of the host calls they make.
#include "allocation_count.h"
#include "bench_support.h"
#include "library/entry_points.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/classes.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/keyframe.h"
#include "support/borrowed_variant.h"
#include "support/test_object.h"

#include <benchmark/benchmark.h>

namespace {

// ---- A minimal host ------------------------------------------------------------------------

using test_support::TestObjectOf;

// Hands out an interface pointer under COM's rules: the reference added here belongs to the
// caller, who must release it. A null object is a valid answer and gives a null *out with S_FALSE,
// which still passes SUCCEEDED, so the pointer itself has to be tested. Calls that pass nullptr
// name T explicitly, because it cannot be deduced from nullptr.
template <class T, class I>
HRESULT HandOut(T* object, I** out) {
  if (!out) return E_POINTER;
  *out = object;
  if (object) object->AddRef();
  return object ? S_OK : S_FALSE;
}

// Remembers the alpha it is given and does no drawing. The one-line setters and getters here and
// in the classes below assign first and then return S_OK through the comma operator.
class Filter final : public TestObjectOf<ITransparencyFilter> {
 public:
  HRESULT SetAlpha(SHORT alpha) override { return alpha_ = alpha, S_OK; }
  HRESULT GetAlpha(SHORT* alpha) override { return *alpha = alpha_, S_OK; }

 private:
  SHORT alpha_ = 255;
};

// The one instance is a global, so AddRef and Release return fixed numbers and never delete it.
// That is why QueryInterface can hand out the pointer without counting a reference.
class FilterFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** out) override {
    // adopt takes over the reference the new object starts with, and QueryInterface adds the
    // caller's. The local one is released on return, so a failed query leaves no filter behind.
    ComPtr<Filter> filter = ComPtr<Filter>::adopt(new Filter);
    return filter->QueryInterface(iid, out);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

FilterFactory filterFactory;

// Has the same shape as DllGetClassObject, so it can be registered as a class provider beside it.
// It answers for the transparency filter class alone.
HRESULT HostClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (clsid != CLSID_TransparencyFilter) return CLASS_E_CLASSNOTAVAILABLE;
  return filterFactory.QueryInterface(iid, out);
}

// Keeps scale, rotation, translation and centre as plain triples, starting at identity. No matrix
// is built and no extent computed, so a setter costs little more than the virtual call.
class Transform final : public TestObjectOf<ITransformNode, ISceneGraphNode, ISceneNode> {
 public:
  HRESULT SetEnabled(VARIANT_BOOL enabled) override { return enabled_ = enabled, S_OK; }
  HRESULT SetScale(double x, double y, double z) override { return Put(scale_, x, y, z); }
  // The parameters come in the order z, y, x, but the triple is stored as x, y, z:
  // SetRotation(370, 30, 0) keeps {0, 30, 370}. GetRotation has the same parameter order, so
  // values read back match those set.
  HRESULT SetRotation(double z, double y, double x) override { return Put(rotation_, x, y, z); }
  HRESULT SetTranslation(double x, double y, double z) override { return Put(translation_, x, y, z); }
  // Both flags are ignored. Scale returns to 1, rotation and centre to 0, and the given point
  // becomes the translation, while enabled_ and changing_ keep their values.
  HRESULT Reset(VARIANT_BOOL, VARIANT_BOOL, double x, double y, double z) override {
    Put(scale_, 1, 1, 1);
    Put(rotation_, 0, 0, 0);
    Put(center_, 0, 0, 0);
    return Put(translation_, x, y, z);
  }
  HRESULT SetCenter(double x, double y, double z) override { return Put(center_, x, y, z); }
  HRESULT SetChanging(VARIANT_BOOL changing) override { return changing_ = changing, S_OK; }
  HRESULT GetEnabled(VARIANT_BOOL* enabled) override { return *enabled = enabled_, S_OK; }
  HRESULT GetScale(double* x, double* y, double* z) override { return Get(scale_, x, y, z); }
  HRESULT GetRotation(double* z, double* y, double* x) override { return Get(rotation_, x, y, z); }
  HRESULT GetTranslation(double* x, double* y, double* z) override { return Get(translation_, x, y, z); }
  HRESULT GetCenter(double* x, double* y, double* z) override { return Get(center_, x, y, z); }
  HRESULT GetChanging(VARIANT_BOOL* changing) override { return *changing = changing_, S_OK; }

  HRESULT GetKind(LONG* kind) override { return *kind = SceneNodeKindTransform, S_OK; }
  HRESULT GetExtent(LONG, IGeoEnvelope** extent) override { return HandOut<IGeoEnvelope>(nullptr, extent); }
  HRESULT GetLayerNodeKind(LONG* kind) override { return *kind = LayerNodeKindNone, S_OK; }
  HRESULT GetContent(ISceneGraphNode** content) override { return HandOut<ISceneGraphNode>(nullptr, content); }
  HRESULT AddChild(ISceneGraphNode*) override { return S_OK; }
  HRESULT AttachGroup(ISceneGroupNode*) override { return E_NOTIMPL; }
  HRESULT GetChildCount(LONG* count) override { return *count = 0, S_OK; }
  HRESULT GetChild(LONG, ISceneGraphNode** child) override { return HandOut<ISceneGraphNode>(nullptr, child); }

 private:
  static HRESULT Put(WKSPointZ& p, double x, double y, double z) {
    p = {x, y, z};
    return S_OK;
  }
  static HRESULT Get(const WKSPointZ& p, double* x, double* y, double* z) {
    *x = p.X;
    *y = p.Y;
    *z = p.Z;
    return S_OK;
  }
  VARIANT_BOOL enabled_ = VARIANT_TRUE, changing_ = VARIANT_FALSE;
  WKSPointZ scale_{1, 1, 1}, rotation_{0, 0, 0}, translation_{0, 0, 0}, center_{0, 0, 0};
};

// A layer's node with a transform node as its content already.
class LayerNode final : public TestObjectOf<ISceneGraphNode, INodeTransparency, ISceneNode> {
 public:
  HRESULT GetKind(LONG* kind) override { return *kind = SceneNodeKindLayer, S_OK; }
  HRESULT GetExtent(LONG, IGeoEnvelope** extent) override { return HandOut<IGeoEnvelope>(nullptr, extent); }
  HRESULT GetLayerNodeKind(LONG* kind) override { return *kind = LayerNodeKindTransformable, S_OK; }
  // The same Transform is handed out on each call, so what one frame sets is still there for the
  // next.
  HRESULT GetContent(ISceneGraphNode** content) override {
    return HandOut<ISceneGraphNode>(transform_.get(), content);
  }
  HRESULT AddChild(ISceneGraphNode*) override { return S_OK; }
  HRESULT AttachGroup(ISceneGroupNode*) override { return S_OK; }
  HRESULT GetChildCount(LONG* count) override { return *count = 1, S_OK; }
  // The index is ignored, as the transform is the one child that GetChildCount reports.
  HRESULT GetChild(LONG, ISceneGraphNode** child) override { return GetContent(child); }
  HRESULT SetTransparency(LONG percent) override { return transparency_ = percent, S_OK; }
  HRESULT GetTransparency(LONG* percent) override { return *percent = transparency_, S_OK; }

 private:
  // Made together with the node, because SceneGraph::CreateNode gives out none: a transform has to
  // be found here.
  ComPtr<Transform> transform_ = ComPtr<Transform>::adopt(new Transform);
  LONG transparency_ = 0;
};

// Behaves as a graph with a single layer: the layer argument is ignored wherever there is one, so
// there is one visible flag, one dirty flag and one layer node. Values are stored and nothing is
// redrawn.
class SceneGraph final : public TestObjectOf<IHostSceneGraph, ISceneGraphNodes> {
 public:
  HRESULT SetLayerVisible(IUnknown*, VARIANT_BOOL visible) override { return visible_ = visible, S_OK; }
  HRESULT SetLayerDirty(IUnknown*, VARIANT_BOOL dirty) override { return dirty_ = dirty, S_OK; }
  // Asks the layer node instead of keeping a second copy, so a percentage set through the node's
  // INodeTransparency is seen here at once.
  HRESULT GetLayerTransparency(IUnknown*, LONG* percent) override {
    return node_->GetTransparency(percent);
  }
  HRESULT SetBackgroundColor(float r, float g, float b) override {
    background_[0] = r;
    background_[1] = g;
    background_[2] = b;
    return S_OK;
  }
  HRESULT GetBackgroundColor(float* r, float* g, float* b) override {
    *r = background_[0];
    *g = background_[1];
    *b = background_[2];
    return S_OK;
  }
  HRESULT GetVerticalExaggeration(double* factor) override { return *factor = ve_, S_OK; }
  HRESULT SetVerticalExaggeration(double factor) override { return ve_ = factor, S_OK; }
  // Gives null with S_FALSE even after SetSunVector, which keeps bare components and no vector
  // object.
  HRESULT GetSunVector(IGeoVector3D** sun) override { return HandOut<IGeoVector3D>(nullptr, sun); }
  // Keeps the direction's components, as a host copies the vector it is given.
  HRESULT SetSunVector(IGeoVector3D* sun) override { return sun->QueryComponents(&sun_.X, &sun_.Y, &sun_.Z); }
  HRESULT GetSunContrast(LONG* contrast) override { return *contrast = contrast_, S_OK; }
  HRESULT SetSunContrast(LONG contrast) override { return contrast_ = contrast, S_OK; }
  // Null lists with S_FALSE leave the caller no symbols to walk through, so symbol work adds
  // nothing to the figures.
  HRESULT GetLayerSymbols(IUnknown*, IObjectArray** symbols, ILongArray** ids) override {
    *symbols = nullptr;
    *ids = nullptr;
    return S_FALSE;
  }
  HRESULT SetSymbolTransparency(IHostSymbol*, LONG, VARIANT_BOOL, VARIANT_BOOL, LONG, LONG) override {
    return S_OK;
  }
  HRESULT GetLayerVisible(IUnknown*, VARIANT_BOOL* visible) override { return *visible = visible_, S_OK; }
  HRESULT GetLayerDirty(IUnknown*, VARIANT_BOOL* dirty) override { return *dirty = dirty_, S_OK; }

  HRESULT CreateNode(LONG, ISceneGraphNode** node) override { return HandOut<ISceneGraphNode>(nullptr, node); }
  HRESULT RefreshNode(ISceneNode*) override { return S_OK; }
  HRESULT CreateGroupNode(ISceneGroupNode** group) override { return HandOut<ISceneGroupNode>(nullptr, group); }
  HRESULT GetLayerNode(IUnknown*, ISceneGraphNode** node) override {
    return HandOut<ISceneGraphNode>(node_.get(), node);
  }
  HRESULT GetRootNode(ISceneGraphNode** root) override { return HandOut<ISceneGraphNode>(nullptr, root); }

 private:
  ComPtr<LayerNode> node_ = ComPtr<LayerNode>::adopt(new LayerNode);
  VARIANT_BOOL visible_ = VARIANT_TRUE, dirty_ = VARIANT_FALSE;
  float background_[3] = {0, 0, 0};
  double ve_ = 1;
  WKSPointZ sun_{0, 0, 1};
  LONG contrast_ = 50;
};

// Its visible flag and transparency are separate from those of SceneGraph and LayerNode; setting
// one leaves the other as it was. The percentage is a SHORT here and a LONG on the node.
class Layer final
    : public TestObjectOf<IHostLayer, ILayerExtensions, ILayerDisplayFilter, ILayerTransparency> {
 public:
  HRESULT GetName(BSTR* name) override { return *name = nullptr, S_OK; }
  HRESULT SetName(BSTR) override { return S_OK; }
  HRESULT GetVisible(VARIANT_BOOL* visible) override { return *visible = visible_, S_OK; }
  HRESULT SetVisible(VARIANT_BOOL visible) override { return visible_ = visible, S_OK; }
  HRESULT GetExtensionCount(LONG* count) override { return *count = 0, S_OK; }
  HRESULT GetExtension(LONG, IUnknown** extension) override { return HandOut<IUnknown>(nullptr, extension); }
  HRESULT AddExtension(IUnknown*) override { return E_NOTIMPL; }
  HRESULT SetDisplayFilter(IUnknown* filter) override {
    filter_ = ComPtr<IUnknown>(filter);
    return S_OK;
  }
  // Until a filter has been set, this returns S_FALSE and a null pointer.
  HRESULT GetDisplayFilter(IUnknown** filter) override { return HandOut(filter_.get(), filter); }
  HRESULT SetTransparency(SHORT percent) override { return transparency_ = percent, S_OK; }
  HRESULT GetTransparency(SHORT* percent) override { return *percent = transparency_, S_OK; }

 private:
  VARIANT_BOOL visible_ = VARIANT_TRUE;
  ComPtr<IUnknown> filter_;
  SHORT transparency_ = 0;
};

// Gives out the same scene graph for its whole life, so the state written in one frame carries
// over to the next.
class Scene final : public TestObjectOf<IHostScene> {
 public:
  HRESULT GetLayers(IUnknown*, VARIANT_BOOL, IHostLayerEnum** layers) override {
    return HandOut<IHostLayerEnum>(nullptr, layers);
  }
  HRESULT GetSceneGraph(IHostSceneGraph** sceneGraph) override {
    return HandOut<IHostSceneGraph>(graph_.get(), sceneGraph);
  }
  HRESULT AddLayer(IHostLayer*, IHostLayer*) override { return E_NOTIMPL; }

 private:
  ComPtr<SceneGraph> graph_ = ComPtr<SceneGraph>::adopt(new SceneGraph);
};

// A scratch registry, the library's classes and the host's filter offered to
// ObCreateInstance, for the benchmark's lifetime.
class Environment {
 public:
  // Must run before the first ObCreate. The benchmarks declare their Environment first, so it is
  // also destroyed last, after the keyframes and host objects have been released.
  Environment() {
    ObRegisterClassProvider(&DllGetClassObject);
    ObRegisterClassProvider(&HostClassObject);
  }
  ~Environment() {
    ObUnregisterClassProvider(&HostClassObject);
    ObUnregisterClassProvider(&DllGetClassObject);
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  // As a member it is built before the constructor's body and destroyed after the destructor's, so
  // the scratch registry is in place for as long as the providers are registered.
  test_support::ScratchRegistry registry_{"layer-scene-bench"};
};

using test_support::MakePoint;

// Borrowed: the caller keeps the object alive.
using test_support::ObjectArg;

// Four layer keyframes at 0, 10, 20, 30; the segment played runs from the second to the third.
struct LayerSegment {
  // The values grow with i, so over the played segment the long value runs from 20 to 40 and point
  // 2 from (100, 50, 5) to (200, 200, 10). The squared term puts the four points on a curve, so
  // the neighbours do not lie in line with the segment.
  LayerSegment() {
    for (int i = 0; i < 4; ++i) {
      ComPtr<IKeyframe> k = ObCreate<IKeyframe>(CLSID_LayerKeyframe);
      // Stopping here leaves this entry and the later ones null, which ok() relies on.
      if (!k) return;
      k->SetTimeStamp(10.0 * i);
      k->SetLongValue(1, 20 * i);
      k->SetPointValue(2, MakePoint({100.0 * i, 50.0 * i * i, 5.0 * i}).get());
      k->SetPointValue(3, MakePoint({1 + 0.5 * i, 1 + 0.25 * i, 1}).get());
      // The third component is 350, 370, 390, 410: it passes 360 and is given unwrapped.
      k->SetPointValue(4, MakePoint({0, 30.0 * i, 350 + 20.0 * i}).get());
      k->SetPointValue(5, MakePoint({10, 10.0 * i, 0}).get());
      keys[i] = std::move(k);
    }
  }
  // The keys are filled in order up to the first failure, so a set keys[3] means that all four
  // exist.
  bool ok() const { return keys[0] && keys[3]; }
  // The first call gives 10.1, later ones go up to 19.9, then 10.0 follows and the round starts
  // again. The end time 20 is not reached, so each call stays inside the segment.
  double NextTime() {
    step_ = (step_ + 1) % 100;
    return 10.0 + step_ * 0.1;
  }
  ComPtr<IKeyframe> keys[4];
  ComPtr<Scene> scene = ComPtr<Scene>::adopt(new Scene);
  ComPtr<Layer> layer = ComPtr<Layer>::adopt(new Layer);

 private:
  int step_ = 0;
};

// One frame: the six properties, then RefreshObject. Argument: 1 with neighbours (spline
// points, eased rotation), 0 without (linear).
void BM_LayerFrame(benchmark::State& state) {
  Environment environment;
  LayerSegment s;
  if (!s.ok()) return state.SkipWithError("no layer keyframes");
  const bool spline = state.range(0) != 0;
  IKeyframe* before = spline ? s.keys[0].get() : nullptr;
  IKeyframe* after = spline ? s.keys[3].get() : nullptr;
  // Layer implements several interfaces, so the cast picks the one whose pointer goes into the
  // VARIANT. The VARIANT holds no reference; s keeps the layer alive through the loop.
  const VARIANT object = ObjectArg(static_cast<IHostLayer*>(s.layer.get()));
  IHostScene* scene = s.scene.get();
  // Created after the set-up, so making the keyframes and the host is not counted. Report has to
  // follow the loop, since it divides by the number of iterations run.
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    const double t = s.NextTime();
    for (LONG p = 0; p < 6; ++p)
      s.keys[1]->Interpolate(scene, object, p, t, s.keys[2].get(), before, after);
    benchmark::DoNotOptimize(s.keys[1]->RefreshObject(scene, object));
  }
  allocations.Report(state);
}
BENCHMARK(BM_LayerFrame)->ArgName("spline")->Arg(0)->Arg(1);

// The transparency procedure when the scene graph already holds the value: one host call.
void BM_TransparencyUnchanged(benchmark::State& state) {
  Environment environment;
  LayerSegment s;
  if (!s.ok()) return state.SkipWithError("no layer keyframes");
  s.keys[2]->SetLongValue(1, 20);  // the same as the start keyframe's
  const VARIANT object = ObjectArg(static_cast<IHostLayer*>(s.layer.get()));
  // The layer node starts at 0, so this untimed call brings the 20 into the host before the loop.
  // With 20 at both ends, the times that NextTime gives all yield the same value.
  s.keys[1]->Interpolate(s.scene.get(), object, 1, 12, s.keys[2].get(), nullptr, nullptr);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        s.keys[1]->Interpolate(s.scene.get(), object, 1, s.NextTime(), s.keys[2].get(), nullptr, nullptr));
}
BENCHMARK(BM_TransparencyUnchanged);

// The same call when the value changes every frame: every channel is written.
void BM_TransparencyChanging(benchmark::State& state) {
  Environment environment;
  LayerSegment s;
  if (!s.ok()) return state.SkipWithError("no layer keyframes");
  const VARIANT object = ObjectArg(static_cast<IHostLayer*>(s.layer.get()));
  LONG percent = 0;
  for (auto _ : state) {
    // Runs 1 to 99 and then 0, so each value differs from the one before it, also at the wrap.
    percent = (percent + 1) % 100;
    s.keys[1]->SetLongValue(1, percent);
    // The keyframe serves as its own segment end, and 10 is its own time stamp, so both ends hold
    // the percentage just set and no second key has to be updated. The SetLongValue call is part
    // of the measured time.
    benchmark::DoNotOptimize(
        s.keys[1]->Interpolate(s.scene.get(), object, 1, 10, s.keys[1].get(), nullptr, nullptr));
  }
}
BENCHMARK(BM_TransparencyChanging);

// One frame of the scene: the five properties, then RefreshObject.
void BM_SceneFrame(benchmark::State& state) {
  Environment environment;
  ComPtr<IKeyframe> a = ObCreate<IKeyframe>(CLSID_SceneKeyframe);
  ComPtr<IKeyframe> b = ObCreate<IKeyframe>(CLSID_SceneKeyframe);
  ComPtr<IHostColor> blue = ObCreate<IHostColor>(CLSID_RgbColor);
  if (!a || !b || !blue) return state.SkipWithError("no scene keyframes");
  // Only the end keyframe is given values; the start keyframe keeps those it was created with.
  b->SetTimeStamp(10);
  b->SetDoubleValue(0, 3);
  b->SetLongValue(1, 300);
  b->SetLongValue(2, 60);
  b->SetLongValue(3, 90);
  blue->PutRGB(0xFF0000);
  b->SetColorValue(4, blue.get());
  ComPtr<Scene> scene = ComPtr<Scene>::adopt(new Scene);
  const VARIANT object = ObjectArg(static_cast<IHostScene*>(scene.get()));
  int step = 0;
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    step = (step + 1) % 100;
    // Times run from 0.1 to 9.9 and then 0, staying below the end keyframe's time stamp of 10.
    const double t = step * 0.1;
    // Both neighbours are null, so there is no eased variant here as there is in BM_LayerFrame.
    for (LONG p = 0; p < 5; ++p) a->Interpolate(scene.get(), object, p, t, b.get(), nullptr, nullptr);
    benchmark::DoNotOptimize(a->RefreshObject(scene.get(), object));
  }
  allocations.Report(state);
}
BENCHMARK(BM_SceneFrame);

}  // namespace
