/*
 * Each getter checks the stored kind through Expect before handing out the matching field, without
 * converting: an Identifier is refused as a String although both keep their characters in Text.
 */
#include "ui/classes/LayoutValues.h"

#include <limits>

#include "ui/classes/Exception.h"

namespace ui {

void RaiseInvalidValue(const TLayoutValue& value) { throw EReadError("Invalid property value: " + value.Describe()); }

namespace {
const TLayoutValue& Expect(const TLayoutValue& value, TLayoutValue::Kind kind) {
  if (value.Type != kind) RaiseInvalidValue(value);
  return value;
}
}  // namespace

int32_t StoredInteger(const TLayoutValue& value) {
  const int64_t v = Expect(value, TLayoutValue::Kind::Integer).Integer;
  // Checked before narrowing: 2147483648 raises here, where the cast alone would give -2147483648.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) RaiseInvalidValue(value);
  return static_cast<int32_t>(v);
}

bool StoredBoolean(const TLayoutValue& value) { return Expect(value, TLayoutValue::Kind::Boolean).Boolean; }

// The reference points into value and must not outlive it.
const std::string& StoredString(const TLayoutValue& value) { return Expect(value, TLayoutValue::Kind::String).Text; }

const std::string& StoredIdentifier(const TLayoutValue& value) {
  return Expect(value, TLayoutValue::Kind::Identifier).Text;
}

const std::vector<std::string>& StoredSet(const TLayoutValue& value) {
  return Expect(value, TLayoutValue::Kind::Set).Items;
}

}  // namespace ui
