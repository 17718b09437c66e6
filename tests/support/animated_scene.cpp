/*
 * Builds a small scene and, on request, three animation tracks in it. The constructor makes the
 * viewer's camera and the layers; Animate then creates each track with NewTrack, adds it to the
 * scene, fills it with keyframes and attaches its object, and finally selects all three in the
 * animation environment. A track has two faces: the generic one that the scene stores, and the
 * wrapper through which it is named, typed, filled and attached. Failures come back as null
 * pointers or false, since no test framework is used here.
 */
#include "support/animated_scene.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/stratix.h"
#include "support/geometry_objects.h"

namespace test_support {

namespace {

// A new generic track of the type, named, and its 3D face (the library's wrapper).
ComPtr<IAnimationTrack> NewTrack(REFCLSID type, const OLECHAR* name,
                                 ComPtr<IKxAnimationTrack>& generic) {
  generic = ObCreate<IKxAnimationTrack>(CLSID_GenericAnimationTrack);
  ComPtr<IAnimationTrack> track = ObCreate<IAnimationTrack>(CLSID_AnimationTrack);
  ComPtr<IAnimationType> animationType = ObCreate<IAnimationType>(type);
  // The steps run left to right and stop at the first failure. `generic` may already be set by
  // then, so callers must test the returned wrapper and not `generic`.
  if (!generic || !track || !animationType ||
      FAILED(com_query<IAnimationTrackPriv>(track.get())->SetInnerTrack(generic.get())) ||
      FAILED(track->SetName(BString(name).get())) ||
      FAILED(track->SetAnimationType(animationType.get())))
    return {};
  return track;
}

// The scene's lighting, exaggeration and background.
bool FillSceneTrack(IAnimationTrack* track) {
  const double sceneTimes[] = {0, 30};
  for (int i = 0; i < 2; ++i) {
    ComPtr<IKeyframe> keyframe = ObCreate<IKeyframe>(CLSID_SceneKeyframe);
    ComPtr<IHostColor> color = ObCreate<IHostColor>(CLSID_RgbColor);
    if (!keyframe || !color) return false;
    // The first keyframe (time 0) gets colour 0x0000FF and value 1, the second (time 30) 0xFF0000
    // and value 2, so that each property changes between them.
    color->PutRGB(i ? 0xFF0000 : 0x0000FF);
    keyframe->SetTimeStamp(sceneTimes[i]);
    keyframe->SetDoubleValue(0, 1 + i);
    keyframe->SetLongValue(1, i ? 30 : 350);
    keyframe->SetLongValue(2, i ? 60 : 20);
    keyframe->SetLongValue(3, i ? 90 : 40);
    keyframe->SetColorValue(4, color.get());
    if (FAILED(track->InsertKeyframe(keyframe.get(), -1))) return false;
  }
  return true;
}

// A layer that moves, turns and fades.
bool FillLayerTrack(IAnimationTrack* track) {
  for (int i = 0; i < 3; ++i) {
    ComPtr<IKeyframe> keyframe = ObCreate<IKeyframe>(CLSID_LayerKeyframe);
    if (!keyframe) return false;
    // Keyframes fall at 0, 15 and 30. The boolean is false only in the middle one, and the points
    // grow with the index: property 2 runs through (0, 0, 0), (100, 50, 10) and (200, 100, 20).
    keyframe->SetTimeStamp(15.0 * i);
    keyframe->SetBooleanValue(0, i == 1 ? VARIANT_FALSE : VARIANT_TRUE);
    keyframe->SetLongValue(1, 50 * i);
    keyframe->SetPointValue(2, NewPoint(100.0 * i, 50.0 * i, 10.0 * i).get());
    keyframe->SetPointValue(3, NewPoint(1 + i, 1 + i, 1).get());
    keyframe->SetPointValue(4, NewPoint(0, 15.0 * i, 350 - 20.0 * i).get());
    keyframe->SetPointValue(5, NewPoint(10, 10, 0).get());
    if (FAILED(track->InsertKeyframe(keyframe.get(), -1))) return false;
  }
  return true;
}

// A camera that flies through captured views.
bool FillCameraTrack(IAnimationTrack* track) {
  // Each row holds the target's x, y and z, then azimuth, inclination, viewing distance and view
  // field angle.
  const double views[][7] = {{-100, -50, 0, 300, 20, 400, 55},
                             {0, 0, 10, 340, 30, 300, 50},
                             {200, 100, 40, 30, 15, 500, 35}};
  for (int i = 0; i < 3; ++i) {
    const double* v = views[i];
    // A fresh camera is posed for each view, so the scene's own camera is not moved.
    ComPtr<ICamera3> shown = ObCreate<ICamera3>(CLSID_Camera);
    ComPtr<IBookmark3D> bookmark = ObCreate<IBookmark3D>(CLSID_Bookmark3D);
    if (!shown || !bookmark) return false;
    shown->SetTarget(NewPoint(v[0], v[1], v[2]).get());
    shown->SetViewingDistance(v[5]);
    shown->SetAzimuth(v[3]);
    shown->SetInclination(v[4]);
    shown->SetViewFieldAngle(v[6]);
    ComPtr<IKeyframe> keyframe;
    // The bookmark captures the posed camera and makes the keyframe from it, which is why no
    // property is set by index here. Only the time is added afterwards: 0, 10 and 20.
    if (FAILED(bookmark->CaptureCamera(shown.get())) ||
        FAILED(com_query<IBookmarkToKeyframe>(bookmark.get())->CreateKeyframe(keyframe.put())))
      return false;
    keyframe->SetTimeStamp(10.0 * i);
    if (FAILED(track->InsertKeyframe(keyframe.get(), -1))) return false;
  }
  return true;
}

}  // namespace

AnimatedScene::AnimatedScene() {
  ComPtr<IHostViewer> viewer = build_.Viewer(u"Main");
  // `camera` stays null when there is no viewer or it yields none; construction goes on, and
  // Animate reports it by returning false.
  if (viewer) viewer->GetCamera(camera.put());
  if (camera) camera->ZoomToExtent(NewEnvelope(0, 0, 0, 500, 500, 50).get());
  const BoundingBox extent{0, 0, 0, 100, 100, 10};
  a_ = build_.Layer(u"A", nullptr, &extent);
  b_ = build_.Layer(u"B", nullptr, &extent);
  g_ = build_.Group(u"G");
  // C is built inside the group, so the group has to exist first.
  c_ = build_.Layer(u"C", g_.get(), &extent);
}

ComPtr<IAnimationExtension> AnimatedScene::Extension() const {
  // Asked of the scene anew on each call and null when the scene does not offer animation support.
  // SequenceStore and Environment pass that null on.
  ComPtr<IAnimationExtension> extension;
  ComPtr<IHostAnimationSupport> support = com_query<IHostAnimationSupport>(scene());
  if (support) support->GetAnimationExtension(extension.put());
  return extension;
}

ComPtr<ISequenceStore> AnimatedScene::SequenceStore() const {
  ComPtr<ISequenceStore> store;
  if (ComPtr<IAnimationExtension> extension = Extension()) extension->GetSequenceStore(store.put());
  return store;
}

ComPtr<IKxAnimationEnvironment> AnimatedScene::Environment() const {
  ComPtr<IKxAnimationEnvironment> environment;
  if (ComPtr<IAnimationExtension> extension = Extension())
    extension->GetEnvironment(environment.put());
  return environment;
}

ComPtr<IKxAnimationTrack> CameraFlightTrack() {
  ComPtr<IKxAnimationTrack> generic;
  ComPtr<IAnimationTrack> track = NewTrack(CLSID_AnimationTypeCamera, u"Fly", generic);
  // Hands out the generic track; the wrapper is released on return. A null wrapper is caught
  // before the fill, and any failure gives an empty pointer.
  return track && FillCameraTrack(track.get()) ? generic : ComPtr<IKxAnimationTrack>();
}

bool AnimatedScene::Animate() {
  ComPtr<IHostAnimationTracks> store = com_query<IHostAnimationTracks>(scene());
  // The camera and layer A are what two of the tracks attach to, so both must have been built.
  if (!camera || !a_ || !store) return false;
  struct Plan {
    const CLSID* type;
    const OLECHAR* name;
    bool (*fill)(IAnimationTrack*);
    // Not a counted reference: the scene, the layer and the camera are kept alive by this object's
    // members while the plans are used.
    IUnknown* attached;
  };
  const Plan plans[] = {{&CLSID_AnimationTypeScene, u"Light", &FillSceneTrack, scene()},
                        {&CLSID_AnimationTypeLayer, u"Move A", &FillLayerTrack, a_.get()},
                        {&CLSID_AnimationTypeCamera, u"Fly", &FillCameraTrack, camera.get()}};
  for (const Plan& plan : plans) {
    ComPtr<IKxAnimationTrack> generic;
    ComPtr<IAnimationTrack> track = NewTrack(*plan.type, plan.name, generic);
    // The order is add to the scene, fill, then attach. A failure stops here without undoing
    // earlier steps, so a track may already be in the scene while missing from `tracks`.
    if (!track || FAILED(store->AddTrack(generic.get())) || !plan.fill(track.get()) ||
        FAILED(track->AttachObject(plan.attached)))
      return false;
    tracks.push_back(generic);
  }

  ComPtr<IKxAnimationEnvironment> environment = Environment();
  ComPtr<IObjectArray> selection = ObCreate<IObjectArray>(CLSID_ObjectArray);
  if (!environment || !selection) return false;
  // Selects the tracks in the order they were added: scene, layer, camera.
  for (const ComPtr<IKxAnimationTrack>& t : tracks) selection->Add(t.get());
  return SUCCEEDED(environment->SetTrackSelection(selection.get())) &&
         SUCCEEDED(environment->SetDoubleSetting(4)) &&
         SUCCEEDED(environment->SetIntervalSetting(0, 30));
}

}  // namespace test_support
