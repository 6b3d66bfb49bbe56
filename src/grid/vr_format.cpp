/*
 * Keeps each format in its own heap object, so references from Add and Items survive growth of the
 * list, but not Clear or CopyFrom.
 */
#include "grid/vr_format.h"

#include <utility>

#include "base/error.h"

namespace tarnbeck {

TVrFormat& TVrFormats::Add() { return *items_.emplace_back(std::make_unique<TVrFormat>()); }

void TVrFormats::CopyFrom(const TVrFormats& other) {
  // Copying a list onto itself would otherwise clear the source before it is read.
  if (&other == this) return;
  items_.clear();
  for (const auto& format : other.items_) items_.push_back(std::make_unique<TVrFormat>(*format));
}

TVrFormat& TVrFormats::Items(int index) { return const_cast<TVrFormat&>(std::as_const(*this).Items(index)); }

const TVrFormat& TVrFormats::Items(int index) const {
  const TVrFormat* format = Find(index);
  if (format == nullptr) throw TarnbeckError("Format index out of range");
  return *format;
}

const TVrFormat* TVrFormats::Find(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

}  // namespace tarnbeck
