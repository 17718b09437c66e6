// Animation tracks at play time and in documents:
// - evaluation of one camera track at random times with 10, 10^3 and 10^5 keyframes (the
//   segment search is a binary search, so the figures stay close), and the 10^5 track
//   over the 10 one measured side by side (counter ratio);
// - one frame of a scene with a camera track, 10 layer tracks and a scene track played
//   through the player, against the same poses written by direct calls to the camera,
//   the layers' transform nodes and the scene graph (counters direct_ns, ratio_to_direct);
// - saving and loading a track of 10^4 camera keyframes.
// The host is the reference host's scene model; its model library offers the library's and
// the generic animation component's classes to ObCreateInstance.
#include "allocation_count.h"
#include "kxanimation/kxanimation.h"
#include "obcore/obcore.h"
#include "platform/memstream.h"
#include "stratix/interfaces/stratix.h"
#include "support/scratch_dir.h"
#include "vistaro/model.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <time.h>
#include <vector>

namespace {

test_support::ScratchRegistry registry("track-bench");

// Returns null when the geometry class cannot be created, and callers pass the result on without
// testing it.
ComPtr<IGeoPoint> Point(double x, double y, double z) {
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  if (point) {
    point->PutCoords(x, y);
    point->PutZ(z);
  }
  return point;
}

// The type is set before the track is handed out, so callers can insert keyframes at once. Any
// failure gives a null pointer.
ComPtr<IKxAnimationTrack> Track(REFCLSID typeClass) {
  ComPtr<IKxAnimationTrack> track = ObCreate<IKxAnimationTrack>(CLSID_GenericAnimationTrack);
  ComPtr<IKxAnimationType> type = ObCreate<IKxAnimationType>(typeClass);
  if (!track || !type || FAILED(track->SetAnimationType(type.get()))) return {};
  return track;
}

// Both arguments must be usable: the track's keyframe interface is called without a null test.
// Callers insert in ascending time order.
HRESULT Insert(IKxAnimationTrack* track, IKeyframe* keyframe) {
  ComPtr<IKxAnimationTrackKeyframes> keyframes = com_query<IKxAnimationTrackKeyframes>(track);
  return keyframes->InsertKeyframe(com_query<IKxKeyframe>(keyframe).get(), -1);
}

// Builds a keyframe whose values depend only on i, so each run works on the same data. The
// differing moduli keep neighbouring keyframes apart: i = 37 gives the point (370, 49, 2) and the
// values 289, 57, -1, 437 and 57 for properties 2 to 6.
ComPtr<IKeyframe> CameraKeyframe(double time, int i) {
  ComPtr<IKeyframe> k = ObCreate<IKeyframe>(CLSID_Bookmark3D);
  if (!k) return k;
  k->SetTimeStamp(time);
  k->SetEnumValue(0, 1);
  k->SetPointValue(1, Point(10.0 * (i % 50), 7.0 * (i % 30), i % 5).get());
  k->SetDoubleValue(2, (i * 37) % 360);
  k->SetDoubleValue(3, 20 + i % 40);
  k->SetDoubleValue(4, (i % 7) - 3);
  k->SetDoubleValue(5, 400 + i % 100);
  k->SetDoubleValue(6, 40 + i % 20);
  // A perspective keyframe has no ortho extent to interpolate: what capturing it from a
  // camera leaves (the cut-down of the active flags), so that a frame does not ask the
  // camera to take an extent it refuses.
  k->SetPropertyActive(7, VARIANT_FALSE);
  return k;
}

// A scene with a viewer whose camera frames it, and layers.
struct Scene {
  // Failures are not reported from here: viewer or camera simply stays null, and the code that
  // uses the scene tests camera before building on it.
  explicit Scene(int layers) {
    viewer = build.Viewer(u"Main");
    if (viewer) viewer->GetCamera(camera.put());
    ComPtr<IGeoEnvelope> box = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
    if (box) {
      box->PutCoords(0, 0, 1000, 1000);
      box->PutZMin(0);
      box->PutZMax(100);
    }
    if (camera && box) camera->ZoomToExtent(box.get());
    const BoundingBox extent{0, 0, 0, 100, 100, 10};
    // this-> is needed because the parameter, a count, hides the member vector of the same name.
    for (int i = 0; i < layers; ++i) this->layers.push_back(build.Layer(u"L", nullptr, &extent));
  }
  IUnknown* container() const { return build.scene(); }

  // Declared first and so destroyed last: the viewer, camera and layer pointers are released while
  // the builder still exists.
  vistaro::SceneBuilder build;
  ComPtr<IHostViewer> viewer;
  ComPtr<ICamera> camera;
  std::vector<ComPtr<IHostLayer>> layers;
};

// ---- One camera track at random times ------------------------------------------------------

// A camera track of `count` keyframes attached to the scene's camera, evaluated at random
// times within it.
class RandomTimesTrack {
 public:
  // Keeps a reference to the scene, which must therefore outlive the track. Any early return
  // leaves ready_ false, and callers must check ready() before Evaluate, which uses track_ without
  // a test.
  RandomTimesTrack(Scene& scene, int count) : scene_(scene) {
    track_ = Track(CLSID_AnimationTypeCamera);
    if (!track_ || !scene.camera) return;
    // Keyframe i stands at time i, so the track covers 0 to count - 1 and the times drawn below
    // always fall inside it.
    for (int i = 0; i < count; ++i)
      if (FAILED(Insert(track_.get(), CameraKeyframe(i, i).get()))) return;
    track_->AttachObject(scene.camera.get());
    // The fixed seed gives the same sequence of times in every run, so results can be compared
    // between runs.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> within(0, count - 1);
    for (double& t : times_) t = within(random);
    ready_ = true;
  }
  bool ready() const { return ready_; }
  void Evaluate() {
    // DoNotOptimize keeps the call's result in use. The result is not checked, since a test here
    // would add to the measured work.
    benchmark::DoNotOptimize(track_->TrackOperation23(scene_.container(), times_[next_]));
    next_ = (next_ + 1) % times_.size();
  }

 private:
  Scene& scene_;
  ComPtr<IKxAnimationTrack> track_;
  // The times are drawn beforehand, so the loop does not measure the random generator. After 4096
  // evaluations next_ wraps round and the same times are used again.
  std::vector<double> times_ = std::vector<double>(4096);
  std::size_t next_ = 0;
  bool ready_ = false;
};

void BM_CameraTrackAtRandomTimes(benchmark::State& state) {
  const int count = int(state.range(0));
  Scene scene(0);
  RandomTimesTrack track(scene, count);
  if (!track.ready()) return state.SkipWithError("no track, camera or keyframes");
  // Created after the scene and the track, so that the allocations made while building them stay
  // outside its span.
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) track.Evaluate();
  allocations.Report(state);
  state.counters["keyframes"] = count;
}
BENCHMARK(BM_CameraTrackAtRandomTimes)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// CPU time of the calling thread in microseconds; time spent waiting for a processor is not
// counted. A reading of 2 s and 500,000 ns becomes 2,000,500.
double ThreadMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) * 1e-3;
}

// The search's growth measured side by side: blocks of evaluations of a track of 10
// keyframes and of one of 10^5 take turns (each block timed on the thread's CPU clock),
// so that a busy machine disturbs both alike. Counters small_us, large_us (per
// evaluation) and ratio (10^5 over 10).
void BM_LargeTrackOverSmall(benchmark::State& state) {
  // The clock is read three times for 512 evaluations, so the cost of reading it is spread thinly
  // over them.
  constexpr int kBlock = 256;
  Scene scene(0);
  // Both tracks drive the same camera of the same scene, so the number of keyframes is what
  // differs between the two blocks.
  RandomTimesTrack small(scene, 10), large(scene, 100000);
  if (!small.ready() || !large.ready()) return state.SkipWithError("no tracks");
  double smallUs = 0, largeUs = 0;
  for (auto _ : state) {
    const double start = ThreadMicroseconds();
    for (int i = 0; i < kBlock; ++i) small.Evaluate();
    const double middle = ThreadMicroseconds();
    for (int i = 0; i < kBlock; ++i) large.Evaluate();
    const double stop = ThreadMicroseconds();
    smallUs += middle - start;
    largeUs += stop - middle;
  }
  // Each iteration evaluates each track kBlock times. If one iteration took 256 us for the small
  // track and 512 us for the large one, the counters would read 1, 2 and a ratio of 2.
  const double n = double(state.iterations()) * kBlock;
  state.counters["small_us"] = smallUs / n;
  state.counters["large_us"] = largeUs / n;
  state.counters["ratio"] = smallUs > 0 ? largeUs / smallUs : 0;
}
BENCHMARK(BM_LargeTrackOverSmall)->Unit(benchmark::kMillisecond);

// ---- One frame of a scene --------------------------------------------------------------------

constexpr int kLayerTracks = 10;
constexpr int kRecordedFrames = 64;

// What a played frame left in the host, written back by direct calls.
struct LayerPose {
  VARIANT_BOOL visible;
  SHORT transparency;
  // Translation, scale, rotation and centre of the layer's transform node, in the x, y, z order
  // that Record reads and Write passes back.
  double t[3], s[3], r[3], c[3];
};
struct FramePose {
  double target[3], azimuth, inclination, roll, distance, viewAngle;
  std::vector<LayerPose> layers;
  double ve;
  ComPtr<IGeoVector3D> sun;
  LONG contrast;
  float red, green, blue;
};

// Builds the tracks, attaches each to its object, hands them to the scene and the player's
// environment, then plays once to obtain the transform nodes. ready turns true only at the end of
// the constructor; Record and Write use the pointers without tests, so it must be checked first.
struct AnimatedScene : Scene {
  AnimatedScene() : Scene(kLayerTracks) {
    ComPtr<IHostAnimationTracks> store = com_query<IHostAnimationTracks>(build.scene());
    ComPtr<IObjectArray> selection = ObCreate<IObjectArray>(CLSID_ObjectArray);
    ComPtr<IAnimationExtension> extension;
    com_query<IHostAnimationSupport>(build.scene())->GetAnimationExtension(extension.put());
    if (!store || !selection || !extension || !camera) return;
    extension->GetEnvironment(environment.put());

    ComPtr<IKxAnimationTrack> sceneTrack = Track(CLSID_AnimationTypeScene);
    // Two keyframes at times 0 and 30 with different values throughout, so each scene property
    // changes during play. Property 0 goes from 1 to 2 and property 2 from 20 to 60.
    for (int i = 0; i < 2; ++i) {
      ComPtr<IKeyframe> k = ObCreate<IKeyframe>(CLSID_SceneKeyframe);
      ComPtr<IHostColor> color = ObCreate<IHostColor>(CLSID_RgbColor);
      color->PutRGB(i ? 0xFF0000 : 0x0000FF);
      k->SetTimeStamp(30 * i);
      k->SetDoubleValue(0, 1 + i);
      k->SetLongValue(1, i ? 30 : 350);
      k->SetLongValue(2, 20 + 40 * i);
      k->SetLongValue(3, 40 + 50 * i);
      k->SetColorValue(4, color.get());
      Insert(sceneTrack.get(), k.get());
    }
    sceneTrack->AttachObject(build.scene());
    tracks.push_back(sceneTrack);

    for (const ComPtr<IHostLayer>& layer : layers) {
      ComPtr<IKxAnimationTrack> layerTrack = Track(CLSID_AnimationTypeLayer);
      // Three keyframes at 0, 15 and 30, matching the scene track's span. The middle one gives the
      // point (50, 20, 5) for property 2 and (2, 2, 1) for property 3.
      for (int i = 0; i < 3; ++i) {
        ComPtr<IKeyframe> k = ObCreate<IKeyframe>(CLSID_LayerKeyframe);
        k->SetTimeStamp(15 * i);
        k->SetBooleanValue(0, VARIANT_TRUE);
        k->SetLongValue(1, 30 * i);
        k->SetPointValue(2, Point(50 * i, 20 * i, 5 * i).get());
        k->SetPointValue(3, Point(1 + i, 1 + i, 1).get());
        k->SetPointValue(4, Point(0, 10 * i, i == 1 ? 20 : 350).get());
        k->SetPointValue(5, Point(10, 10 * i, 0).get());
        Insert(layerTrack.get(), k.get());
      }
      layerTrack->AttachObject(layer.get());
      tracks.push_back(layerTrack);
    }

    ComPtr<IKxAnimationTrack> cameraTrack = Track(CLSID_AnimationTypeCamera);
    // Four keyframes at 0, 10, 20 and 30, so this track ends together with the others.
    for (int i = 0; i < 4; ++i) Insert(cameraTrack.get(), CameraKeyframe(10 * i, i).get());
    cameraTrack->AttachObject(camera.get());
    tracks.push_back(cameraTrack);

    // Every track goes both to the scene's own list and to the selection given to the environment.
    // There are 12: one for the scene, ten for the layers and one for the camera.
    for (const ComPtr<IKxAnimationTrack>& track : tracks) {
      store->AddTrack(track.get());
      selection->Add(track.get());
    }
    environment->SetTrackSelection(selection.get());
    environment->SetDoubleSetting(10);
    environment->SetIntervalSetting(0, 30);
    player = ObCreate<IKxAnimationPlayer>(CLSID_GenericAnimationPlayer);
    if (!player) return;
    player->SetEnvironment(environment.get());
    player->SetContainer(build.scene());
    build.scene()->GetSceneGraph(sceneGraph.put());
    nodes = com_query<ISceneGraphNodes>(sceneGraph.get());
    // One entry is pushed for each layer, null or not, so that transforms[i] always belongs to
    // layers[i].
    for (const ComPtr<IHostLayer>& layer : layers) {
      ComPtr<ISceneGraphNode> node, content;
      nodes->GetLayerNode(layer.get(), node.put());
      player->PlayAt(0, nullptr);  // makes the transform nodes
      if (node) node->GetContent(content.put());
      transforms.push_back(com_query<ITransformNode>(content.get()));
    }
    ready = sceneGraph && nodes;
    // A single missing transform node makes the whole scene unusable, because Record and Write go
    // through them all.
    for (const ComPtr<ITransformNode>& t : transforms) ready = ready && t;
  }

  // Spreads the 64 frames evenly from 0 up to but not including 10, the figure given to
  // SetDoubleSetting: frame 32 is at 5.0 and frame 63 at about 9.84.
  static double Seconds(int frame) { return frame * 10.0 / kRecordedFrames; }

  // Plays the frame first and then reads the state back from the camera, the layers and the scene
  // graph, so a pose holds what the tracks really produced and not values computed separately.
  FramePose Record(int frame) {
    player->PlayAt(Seconds(frame), nullptr);
    FramePose p{};
    ComPtr<IGeoPoint> target;
    camera->GetTarget(target.put());
    target->QueryCoords(&p.target[0], &p.target[1]);
    target->GetZ(&p.target[2]);
    camera->GetAzimuth(&p.azimuth);
    camera->GetInclination(&p.inclination);
    camera->GetRollAngle(&p.roll);
    camera->GetViewingDistance(&p.distance);
    camera->GetViewFieldAngle(&p.viewAngle);
    for (std::size_t i = 0; i < layers.size(); ++i) {
      LayerPose l{};
      layers[i]->GetVisible(&l.visible);
      com_query<ILayerTransparency>(layers[i].get())->GetTransparency(&l.transparency);
      transforms[i]->GetTranslation(&l.t[0], &l.t[1], &l.t[2]);
      transforms[i]->GetScale(&l.s[0], &l.s[1], &l.s[2]);
      transforms[i]->GetRotation(&l.r[0], &l.r[1], &l.r[2]);
      transforms[i]->GetCenter(&l.c[0], &l.c[1], &l.c[2]);
      p.layers.push_back(l);
    }
    sceneGraph->GetVerticalExaggeration(&p.ve);
    sceneGraph->GetSunVector(p.sun.put());
    sceneGraph->GetSunContrast(&p.contrast);
    sceneGraph->GetBackgroundColor(&p.red, &p.green, &p.blue);
    return p;
  }

  // The frame's poses by direct calls: what the tracks write, without the tracks.
  void Write(const FramePose& p) {
    // The pose must come from Record on this same scene: its layers are indexed by this scene's
    // layer count with no check.
    sceneGraph->SetVerticalExaggeration(p.ve);
    sceneGraph->SetSunVector(p.sun.get());
    sceneGraph->SetSunContrast(p.contrast);
    sceneGraph->SetBackgroundColor(p.red, p.green, p.blue);
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const LayerPose& l = p.layers[i];
      layers[i]->SetVisible(l.visible);
      com_query<ILayerTransparency>(layers[i].get())->SetTransparency(l.transparency);
      ITransformNode* t = transforms[i].get();
      t->SetTranslation(l.t[0], l.t[1], l.t[2]);
      t->SetScale(l.s[0], l.s[1], l.s[2]);
      t->SetRotation(l.r[0], l.r[1], l.r[2]);
      t->SetCenter(l.c[0], l.c[1], l.c[2]);
      // The node is marked and refreshed after its four setters, once per layer, so one refresh
      // covers the whole new transform.
      t->SetChanging(VARIANT_TRUE);
      nodes->RefreshNode(com_query<ISceneNode>(t).get());
    }
    camera->SetTarget(Point(p.target[0], p.target[1], p.target[2]).get());
    camera->SetAzimuth(p.azimuth);
    camera->SetInclination(p.inclination);
    camera->SetRollAngle(p.roll);
    camera->SetViewingDistance(p.distance);
    camera->SetViewFieldAngle(p.viewAngle);
    // Comes after the target, angles and distance are set, so the up direction is worked out from
    // the finished pose.
    camera->UpdateUpDirection();
  }

  bool ready = false;
  ComPtr<IKxAnimationEnvironment> environment;
  ComPtr<IKxAnimationPlayer> player;
  ComPtr<IHostSceneGraph> sceneGraph;
  ComPtr<ISceneGraphNodes> nodes;
  std::vector<ComPtr<ITransformNode>> transforms;
  std::vector<ComPtr<IKxAnimationTrack>> tracks;
};

void BM_SceneFrame(benchmark::State& state) {
  AnimatedScene scene;
  if (!scene.ready) return state.SkipWithError("the animated scene could not be built");
  std::vector<FramePose> poses;
  // Recording happens before the clock starts and plays each of the 64 frames once, so one-time
  // work of a first play falls outside the measurement.
  for (int frame = 0; frame < kRecordedFrames; ++frame) poses.push_back(scene.Record(frame));

  int frame = 0;
  bench::AllocationsPerIteration allocations;
  // A separate clock is kept beside the library's own, so the played and the direct frames are
  // timed in the same way.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.player->PlayAt(AnimatedScene::Seconds(frame), nullptr));
    frame = (frame + 1) % kRecordedFrames;
  }
  const auto middle = std::chrono::steady_clock::now();
  allocations.Report(state);
  // Runs as many writes as there were played frames and goes through the poses in the same order
  // from frame 0, so both averages cover the same mix. It lies outside the state loop and does not
  // enter the benchmark's reported time.
  for (int64_t i = 0; i < state.iterations(); ++i)
    scene.Write(poses[std::size_t(i % kRecordedFrames)]);
  const auto stop = std::chrono::steady_clock::now();
  const double n = double(state.iterations());
  const double playedNs = std::chrono::duration<double, std::nano>(middle - start).count() / n;
  const double directNs = std::chrono::duration<double, std::nano>(stop - middle).count() / n;
  state.counters["tracks"] = double(scene.tracks.size());
  state.counters["direct_ns"] = directNs;
  state.counters["ratio_to_direct"] = directNs > 0 ? playedNs / directNs : 0;
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

// ---- Save and load ---------------------------------------------------------------------------

constexpr int kSavedKeyframes = 10000;

// Shared set-up of the save and load benchmarks. An early return leaves persist and stream null,
// which is what both test before going on.
struct SavedTrack {
  SavedTrack() : scene(0) {
    track = Track(CLSID_AnimationTypeCamera);
    if (!track || !scene.camera) return;
    for (int i = 0; i < kSavedKeyframes; ++i) Insert(track.get(), CameraKeyframe(i, i).get());
    track->AttachObject(scene.camera.get());
    com_query<IHostAnimationTracks>(scene.container())->AddTrack(track.get());
    persist = com_query<IPersistStream>(track.get());
    CreateMemoryStream(stream.put());
  }
  Scene scene;
  ComPtr<IKxAnimationTrack> track;
  ComPtr<IPersistStream> persist;
  ComPtr<IStream> stream;
};

// Needed before each pass: Save and Load work from the current position, so without it saves would
// pile up one after another and a load would begin at the end of the data.
void Rewind(IStream* stream) { stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr); }

void BM_SaveCameraTrack(benchmark::State& state) {
  SavedTrack saved;
  if (!saved.persist || !saved.stream) return state.SkipWithError("no track");
  for (auto _ : state) {
    Rewind(saved.stream.get());
    // FALSE asks Save not to clear the dirty flag, so the track is in the same state for every
    // iteration.
    if (FAILED(saved.persist->Save(saved.stream.get(), FALSE))) return state.SkipWithError("save");
  }
  ULARGE_INTEGER size{};
  // Under the COM contract this is the upper bound of the size needed for saving, not a count of
  // the bytes written in the loop.
  saved.persist->GetSizeMax(&size);
  state.counters["keyframes"] = kSavedKeyframes;
  state.counters["bytes"] = double(size.QuadPart);
}
BENCHMARK(BM_SaveCameraTrack)->Unit(benchmark::kMillisecond);

void BM_LoadCameraTrack(benchmark::State& state) {
  SavedTrack saved;
  if (!saved.persist || !saved.stream) return state.SkipWithError("no track");
  // One untimed save fills the stream that every iteration then reads.
  if (FAILED(saved.persist->Save(saved.stream.get(), FALSE))) return state.SkipWithError("save");
  for (auto _ : state) {
    Rewind(saved.stream.get());
    // Loads into the very track that wrote the stream, so the object already holds keyframes at
    // each load, and dealing with them is part of the measured time.
    if (FAILED(saved.persist->Load(saved.stream.get()))) return state.SkipWithError("load");
  }
  state.counters["keyframes"] = kSavedKeyframes;
}
BENCHMARK(BM_LoadCameraTrack)->Unit(benchmark::kMillisecond);

}  // namespace
