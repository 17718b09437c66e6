/*
 * Reads class identifiers out of animation types and keyframes and gathers what a track needs to
 * know of its type in one TypeInfo. Identifiers arrive as IUidObject objects and are reduced to
 * plain GUIDs, which can be compared and stored. CreateType goes the other way, from a stored GUID
 * to a live type, and passes the result through DescribeType to confirm it. No state is kept
 * between calls.
 */
#include "type_identity.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/module.h"

#include <new>

namespace kxanimation {

namespace {

// A getter may succeed and still give no object, which counts as a failure here. The sub type is
// fetched only because GetGuid returns it.
HRESULT GuidOf(IUidObject* uid, GUID& guid) {
  if (!uid) return E_FAIL;
  LONG subType = 0;
  return uid->GetGuid(&guid, &subType);
}

}  // namespace

HRESULT TypeClassId(IKxAnimationType* type, GUID& classId) {
  ComPtr<IUidObject> uid;
  const HRESULT hr = type->GetClassId(uid.put());
  return FAILED(hr) ? hr : GuidOf(uid.get(), classId);
}

HRESULT DescribeType(IKxAnimationType* type, TypeInfo& info) {
  // The result is emptied first and filled only at the end, so after a failure the caller holds an
  // empty TypeInfo, never a half-read one.
  info = TypeInfo{};
  if (!type) return S_OK;
  TypeInfo described;
  described.type = ComPtr<IKxAnimationType>(type);
  HRESULT hr = TypeClassId(type, described.classId);
  if (FAILED(hr)) return FailureOf(hr, E_FAIL);
  ComPtr<IUidObject> keyframeClass;
  hr = type->GetKeyframeClassId(keyframeClass.put());
  if (SUCCEEDED(hr)) hr = GuidOf(keyframeClass.get(), described.keyframeClassId);
  if (FAILED(hr)) return FailureOf(hr, E_FAIL);
  LONG count = 0;
  // A negative count can come with a successful hr; FailureOf then still yields E_FAIL, as it
  // passes on nothing but E_OUTOFMEMORY.
  if (FAILED(hr = type->GetPropertyCount(&count)) || count < 0) return FailureOf(hr, E_FAIL);
  try {
    described.propertyTypes.resize(std::size_t(count));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  for (LONG i = 0; i < count; ++i)
    if (FAILED(hr = type->GetPropertyType(i, &described.propertyTypes[i])))
      return FailureOf(hr, E_FAIL);
  info = std::move(described);
  return S_OK;
}

HRESULT KeyframeTypeClassId(IKxKeyframe* keyframe, GUID& classId) {
  ComPtr<IKxAnimationType> type;
  const HRESULT hr = keyframe->GetAnimationType(type.put());
  if (FAILED(hr)) return hr;
  if (!type) return E_FAIL;
  return TypeClassId(type.get(), classId);
}

GUID KeyframeClassId(IKxKeyframe* keyframe, const GUID& fallback) {
  CLSID clsid{};
  // An interface that is present but fails to answer does not end the search; the next source is
  // tried.
  if (ComPtr<IClassID> id = com_query<IClassID>(keyframe); id && SUCCEEDED(id->GetCLSID(&clsid)))
    return clsid;
  if (ComPtr<IPersist> persist = com_query<IPersist>(keyframe);
      persist && SUCCEEDED(persist->GetClassID(&clsid)))
    return clsid;
  return fallback;
}

HRESULT CreateType(const GUID& classId, TypeInfo& info) {
  ComPtr<IKxAnimationType> type;
  HRESULT hr = ObCreate(classId, type);
  if (FAILED(hr)) return FailureOf(hr, REGDB_E_CLASSNOTREG);
  hr = DescribeType(type.get(), info);
  if (FAILED(hr)) return hr;
  // The type must be the class the stream names.
  return info.classId == classId ? S_OK : STG_E_DOCFILECORRUPT;
}

}  // namespace kxanimation
