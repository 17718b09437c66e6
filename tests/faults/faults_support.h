// What the fault-injection tests share: the classes a host creates through their factories,
// the persistent objects with bytes worth loading, the sweep over fault positions, and the
// library's entry points as a host that links it reaches them.
#pragma once

#include "platform/com.h"
#include "support/library_entry.h"
#include "support/streams.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>


namespace faults_test {

using test_support::ByteVector;

// The positions a sweep tries among `total` (1..total): every one when the environment has
// STRATIX_FAULT_SWEEP=full, otherwise the first 64 and then a stride giving about 200 more,
// and the last.
std::vector<uint64_t> SweepPoints(uint64_t total);

// A class as a host makes it: its component's class-object entry point and identifier.
struct CreatableClass {
  const char* name;
  HRESULT (*getClassObject)(REFCLSID, REFIID, void**);
  const CLSID* clsid;
};
// The library's classes (the utility object among them), the generic animation
// component's and the framework's.
const std::vector<CreatableClass>& CreatableClasses();
// getClassObject, then CreateInstance (IID_IUnknown); the first failure, or S_OK.
HRESULT CreateThroughFactory(const CreatableClass& c, ComPtr<IUnknown>& object);

// DllCanUnloadNow: releases the thread's unused singletons; true once nothing of the
// library is alive.
bool LibraryIdle();

// A persistent object of one kind: how a new one is made (the one a load goes into) and one
// with something in it (what is saved). `persist` gives the object's stream face: its own
// IPersistStream, or an adapter for a store with other operations.
struct PersistentClass {
  const char* name;
  std::function<ComPtr<IPersistStream>()> fresh;
  std::function<ComPtr<IPersistStream>()> filled;
};
// Camera, Bookmark3D, AnimationTrack, VwAnimationEnvironment, the generic track and
// environment, the framework's envelope, the reference host's animation and its sequences.
const std::vector<PersistentClass>& PersistentClasses();

// Save into a new memory stream: the bytes, and Save's result in `hr` (when not null).
ByteVector SavedBytes(IPersistStream* object, HRESULT* hr = nullptr);

// The label of a class in a parameterized test's name.
std::string TestName(const char* name);

}  // namespace faults_test
