/*
 * Turns a value type and any caller's component index into a component count, a slot and a string
 * id; ComponentNameId relies on ComponentSlot and that on ComponentCount, so the counts and the
 * lengths of the name tables must agree.
 */
#include "animation/keyframes/value_components.h"

#include "resources/string_ids.h"

#include <array>

namespace stratix::value_conversion {

namespace {
constexpr std::array<UINT, 3> kPointNames = {IDS_X, IDS_Y, IDS_Z};
constexpr std::array<UINT, 4> kEnvelopeNames = {IDS_MIN_X, IDS_MIN_Y, IDS_MAX_X, IDS_MAX_Y};
constexpr std::array<UINT, 3> kColorNames = {IDS_RED, IDS_GREEN, IDS_BLUE};
}  // namespace

LONG ComponentCount(LONG valueType) {
  switch (valueType) {
    case PropertyTypePoint:
    case PropertyTypeColor:
      return 3;
    case PropertyTypeEnvelope:
      return 4;
    default:
      return 1;
  }
}

LONG ComponentSlot(LONG valueType, LONG component) {
  const LONG last = ComponentCount(valueType) - 1;
  // For an envelope last is 3, so 1 stays 1 while -1 and 7 both give 3; a type with one component
  // gives 0 for any index.
  return component >= 0 && component < last ? component : last;
}

UINT ComponentNameId(LONG valueType, LONG component) {
  const LONG slot = ComponentSlot(valueType, component);
  switch (valueType) {
    case PropertyTypePoint:
      return kPointNames[slot];
    case PropertyTypeEnvelope:
      return kEnvelopeNames[slot];
    case PropertyTypeColor:
      return kColorNames[slot];
    default:
      return 0;
  }
}

}  // namespace stratix::value_conversion
