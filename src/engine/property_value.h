#pragma once

#include <memory>
#include <utility>

namespace QEL {

class BASE_PROPERTY_TYPE {
 public:
  virtual ~BASE_PROPERTY_TYPE() = default;
  virtual std::unique_ptr<BASE_PROPERTY_TYPE> clone() const = 0;
};

// T is std::string (UTF-8), unsigned int or QEL_Reason.
template <class T>
class PROPERTY_TYPE final : public BASE_PROPERTY_TYPE {
 public:
  explicit PROPERTY_TYPE(T initial) : value(std::move(initial)) {}
  std::unique_ptr<BASE_PROPERTY_TYPE> clone() const override {
    return std::make_unique<PROPERTY_TYPE>(value);
  }

  T value;
};

}  // namespace QEL

namespace qel {

// Holds a value of any of those types, or none, and copies like a value.
class PropertyValue {
 public:
  PropertyValue() = default;
  PropertyValue(PropertyValue&&) = default;
  PropertyValue(const PropertyValue& other) : held_(other.held_ ? other.held_->clone() : nullptr) {}
  PropertyValue& operator=(PropertyValue other) {
    held_ = std::move(other.held_);
    return *this;
  }

  template <class T>
  static PropertyValue of(T value) {
    PropertyValue made;
    made.held_ = std::make_unique<QEL::PROPERTY_TYPE<T>>(std::move(value));
    return made;
  }

  // Null unless a T is held.
  template <class T>
  const T* get() const {
    const auto* typed = dynamic_cast<const QEL::PROPERTY_TYPE<T>*>(held_.get());
    return typed ? &typed->value : nullptr;
  }

 private:
  std::unique_ptr<QEL::BASE_PROPERTY_TYPE> held_;
};

}  // namespace qel
