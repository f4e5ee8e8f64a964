#pragma once
// Components own the components created with them as owner and destroy them, last created first,
// when they are destroyed themselves.
#include <string>
#include <vector>

namespace ui {

struct TLayoutValue;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  const std::vector<TComponent*>& Components() const { return components_; }
  TComponent* FindComponent(const std::string& name) const;

  // Applies one value read from a stored layout. Returns false when the class has no property
  // of that name; raises when the value does not fit the property.
  virtual bool SetStoredProperty(const std::string& name, const TLayoutValue& value);

  // Called by the layout reader for each component it creates inside this one, before the
  // component's own values are applied (controls become children here).
  virtual void AdoptLayoutChild(TComponent* child);

  // Called by the layout reader when the whole layout has been applied.
  virtual void Loaded() {}

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

}  // namespace ui
