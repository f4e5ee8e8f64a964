/*
 * Keeps the ownership tree: a component enters its owner's list when constructed, leaves it when
 * destroyed, and deletes what it still owns.
 */
#include "ui/classes/Component.h"

#include <algorithm>

namespace ui {

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  while (!components_.empty()) delete components_.back();  // each one unlinks itself
  if (owner_) std::erase(owner_->components_, this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  // Searches direct children only; among equal names the one added first wins.
  const auto it = std::find_if(components_.begin(), components_.end(),
                               [&](const TComponent* c) { return c->Name() == name; });
  return it == components_.end() ? nullptr : *it;
}

bool TComponent::SetStoredProperty(const std::string&, const TLayoutValue&) { return false; }

void TComponent::AdoptLayoutChild(TComponent*) {}

}  // namespace ui
