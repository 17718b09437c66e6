// The generic animation component (libkxanimation.so): the container-neutral animation
// track, the play environment and the player. A host reaches its classes through
// ObCreateInstance once it has announced the component:
//
//   ObRegisterClassProvider(&KxAnimationGetClassObject);
//
// Classes (every one made by its class factory, one new object per request, not
// aggregatable):
//   GenericAnimationTrack        IKxAnimationTrack, IKxAnimationTrackKeyframes,
//                                IKxAnimationContainerBinding, IPersistStream,
//                                IDocumentVersionSupport              (kxanimation/track.h)
//   GenericAnimationEnvironment  IKxAnimationEnvironment, IKxAnimationContainerBinding,
//                                IPersistStream, IDocumentVersionSupport
//                                                                      (kxanimation/environment.h)
//   GenericAnimationPlayer       IKxAnimationPlayer                    (kxanimation/player.h)
// Stream formats: kxanimation/persistence.h.
//
// The component reaches keyframes, animation types and the host only through their
// interfaces; it links the framework and the platform, never the library.
#pragma once

#include "kxanimation/binding.h"
#include "kxanimation/environment.h"
#include "kxanimation/persistence.h"
#include "kxanimation/player.h"
#include "kxanimation/track.h"

#define KXANIMATION_API __attribute__((visibility("default")))

// The class objects of the component's classes, in the shape of DllGetClassObject.
// Unknown class: CLASS_E_CLASSNOTAVAILABLE (out untouched); null out: E_POINTER.
extern "C" KXANIMATION_API HRESULT KxAnimationGetClassObject(REFCLSID clsid, REFIID iid,
                                                             void** out);

// The in-process server's entry points, for a host that finds the component through the
// registry: DllGetClassObject is KxAnimationGetClassObject under the name the framework
// looks up; the two others register and remove the component's classes as
// "zephraKxAnimation.<class>" (obcore/registration.h: S_OK or the first failure; one
// registry write).
extern "C" KXANIMATION_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
extern "C" KXANIMATION_API HRESULT kxanimationDllRegisterServer();
extern "C" KXANIMATION_API HRESULT kxanimationDllUnregisterServer();
