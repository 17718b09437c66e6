// The animation type family, written once: AnimationType implements IAnimationType,
// IKxAnimationType and IKxAnimationTypeUI over a per-type description (name, property
// table, enumeration, keyframe class, type code, the interface its objects answer). Each
// type class adds the object operations of IAnimationType (12-16); the container-neutral
// IKxAnimationType operations query the container for IHostScene and call them.
//
// An operation with the same name and arguments in IAnimationType and IKxAnimationType is
// one function serving both tables, so the swapped GetPropertyName / GetPropertyType slots
// each reach the operation their name says.
#pragma once

#include "obcore/obcore.h"
#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/keyframe.h"
#include "module/unknown.h"

#include <span>
#include <vector>

namespace stratix {

struct AnimationPropertyDescription {
  UINT captionId;
  AnimationPropertyType valueType;
};

// A property whose values are a closed, named set: minimum .. minimum + names - 1.
struct AnimationEnumDescription {
  LONG propertyIndex;
  LONG minimum;
  std::span<const UINT> valueNameIds;
};

struct AnimationTypeDescription {
  const OLECHAR* className;
  const CLSID* classId;
  UINT nameId;
  std::span<const AnimationPropertyDescription> properties;
  const AnimationEnumDescription* enumeration;  // null: no enumerated property
  const CLSID* keyframeClassId;
  LONG typeCode;
  const IID* objectInterface;  // what makes an object one of this type's
};

class AnimationType : public Unknown,
                      public IAnimationType,
                      public IKxAnimationType,
                      public IKxAnimationTypeUI {
 public:
  STRATIX_DELEGATE_IUNKNOWN

  const OLECHAR* GetClassName() override { return description_.className; }
  HRESULT GetClassID(CLSID* clsid) override;

  // IAnimationType 1-11, and the IKxAnimationType operations of the same name.
  HRESULT GetName(BSTR* name) override;
  HRESULT GetClassId(IUidObject** id) override;
  HRESULT GetKeyframeClassId(IUidObject** id) override;
  HRESULT AppliesToObject(VARIANT object, VARIANT_BOOL* applies) override;
  HRESULT GetPropertyCount(LONG* count) override;
  HRESULT GetPropertyType(LONG index, LONG* type) override;
  HRESULT GetPropertyName(LONG index, BSTR* caption) override;
  HRESULT IsPropertyEnumerated(LONG index, VARIANT_BOOL* enumerated) override;
  HRESULT GetEnumValueName(LONG index, LONG value, BSTR* text) override;
  HRESULT GetEnumMinimum(LONG index, LONG* minimum) override;
  HRESULT GetEnumMaximum(LONG index, LONG* maximum) override;

  // IKxAnimationType 2 and 9-14. The scene-taking operations of IAnimationType (12-16)
  // are the type classes'.
  using IAnimationType::GetObjectAt;
  using IAnimationType::GetObjectIndex;
  using IAnimationType::GetObjectName;
  using IAnimationType::GetObjects;
  using IAnimationType::ResetObject;
  HRESULT GetTypeCode(LONG* code) override;
  HRESULT GetObjects(IUnknown* container, IObjectArray** objects) override;
  HRESULT GetObjectIndex(IUnknown* container, VARIANT object, LONG* index) override;
  HRESULT GetObjectAt(IUnknown* container, LONG index, VARIANT* object) override;
  HRESULT GetObjectName(IUnknown* container, VARIANT object, BSTR* name) override;
  HRESULT ResetObject(IUnknown* container, VARIANT object) override;
  HRESULT NoOperation(IUnknown* container, VARIANT object) override;

  // IKxAnimationTypeUI, through the value conversion.
  HRESULT GetPropertyComponentCount(LONG index, LONG* count) override;
  HRESULT GetPropertyComponentCaption(LONG index, LONG component, BSTR* caption) override;
  HRESULT GetPropertyValueChoices(LONG index, LONG component, IStringArray** choices) override;

 protected:
  // Loads the name, the captions and the enumeration's value names. Throws std::bad_alloc.
  AnimationType(IUnknown* outer, const AnimationTypeDescription& description);

  IUnknown* FindInterface(REFIID iid) override;

  // The object of a VT_UNKNOWN VARIANT when it answers the type's interface, else empty.
  ComPtr<IUnknown> ObjectOfType(const VARIANT& object) const;

 private:
  bool ValidProperty(LONG index) const;
  bool IsEnumerated(LONG index) const;
  IAnimationType* Self() { return this; }

  const AnimationTypeDescription& description_;
  String name_;
  std::vector<String> captions_;
  std::vector<String> enumNames_;
};

}  // namespace stratix
